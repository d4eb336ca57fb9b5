/*
 * Checks how enemy ships move, collide, pick targets, fire and look up their records in the lane,
 * arena and corsair battles. Scene tests prepare the store first, name a layout or level in it,
 * and only then load the scene. They then place ships, step frames at 60 to the second, and
 * compare component state, positions or object counts. Tests that sink the player enter with the
 * outcome watcher off, so that the battle runs on.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "battle/EnemyShoot.h"
#include "battle/HealthBar1.h"
#include "battle/PatrolMove.h"
#include "battle/RSShootDetect.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/battle/BattleTestKit.h"
#include "tests/battle/FightTestKit.h"

using engine::GameObject;
using engine::PersistentStore;
using engine::Vector3;
using namespace fighttest;

namespace {

PatrolMove* Patrol(engine::testing::GameHarness& h, const std::string& ship) {
    return h.Find(ship)->GetComponent<PatrolMove>();
}

// Turn rates are per physics step, so expectations scale with this count instead of assuming a
// fixed number of steps per frame.
long Steps() { return engine::Runtime::CurrentService<engine::PhysicsWorld>()->stepCount(); }

// In degrees. Compare two readings through DeltaAngle where the heading may cross 0, since 359 and
// -1 are the same heading.
float Yaw(GameObject* g) { return g->transform->eulerAngles().y; }

}  // namespace

TEST(EnemyShipTest, LanePatrolSwingsOnTheSineOfGameTime) {
    auto h = Harness();
    battletest::PlayedStore();
    PersistentStore::SetString("battle_scene", "test_patrol");
    Enter(*h, "3_BattleScene");
    GameObject* ship = h->Find("goSwing");
    float highest = 0;
    for (int i = 0; i < 200; ++i) {
        h->Step();
        const float x = ship->transform->position().x;
        // The swing is centred on x 50 and reaches 50 to each side, so it runs from 0 to 100. The
        // expected value uses the engine's clock, which already includes the frames spent entering
        // the scene.
        EXPECT_NEAR(x, 50 + 50 * std::sin(static_cast<float>(engine::Time::time)), 1e-2f) << "frame " << i;
        EXPECT_FLOAT_EQ(ship->transform->position().z, 60);
        highest = std::max(highest, x);
    }
    EXPECT_GT(highest, 99.9f);  // sin reaches 1 at about 1.57 seconds
}

TEST(EnemyShipTest, AttackBandsTurnByDistance) {
    PatrolMove p;
    struct Case {
        float d, turn;
        bool steer, keep;
    } cases[] = {
        {5, 0, false, true},       {20, 0, false, true},      {20.5f, 0.06f, false, false}, {30, 0.06f, false, false},
        {45, -0.06f, false, false}, {60, -0.06f, false, false}, {75, -0.06f, false, false},   {110, 0.1f, false, false},
        {130, 0.1f, false, false},  {150, -0.12f, false, false}, {180, 0.03f, false, false},  {200, 0.03f, false, false},
        {250, 0.01f, false, false}, {300, 0.01f, false, false}, {300.5f, 0, true, false},     {900, 0, true, false},
    };
    for (const Case& c : cases) {
        PatrolMove::Band b = p.AttackBand(c.d);
        EXPECT_FLOAT_EQ(b.turn, c.turn) << c.d;
        EXPECT_EQ(b.steerAtPlayer, c.steer) << c.d;
        EXPECT_EQ(b.keepVelocity, c.keep) << c.d;
    }
}

TEST(EnemyShipTest, ArenaEnemyWeavesAtTwoHundredFiftyAndSteersInFromFarther) {
    auto h = Harness();
    battletest::PlayedStore();
    PersistentStore::SetString("arena_scene", "test_duel");
    Enter(*h, "4_ArenaScene");
    Anchor(*h, {10, 0, -20});
    GameObject* duel = h->Find("goDuel");
    duel->transform->SetPosition({10, 0, 230});
    h->Step();
    // 250 units off: +0.01 degrees every physics step.
    float before = Yaw(duel);
    long steps = Steps();
    h->Step(12);
    // Ten physics steps, for example, should give 0.1 degrees.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(before, Yaw(duel)), 0.01f * (Steps() - steps), 1e-3f);
    // 350 units off, broadside to the player: it turns towards the player, a little each step.
    duel->transform->SetPosition({10, 0, 330});
    // Yaw 0 looks along +z and the player lies towards -z, so the heading wanted is 180. Starting
    // from 90, the yaw must therefore rise, yet stay short of 180 after 30 frames.
    duel->transform->SetEulerAngles({0, 90, 0});
    h->Step();
    before = Yaw(duel);
    h->Step(30);
    const float after = Yaw(duel);
    EXPECT_GT(after, before + 1.0f);
    EXPECT_LT(after, 180.0f);
    EXPECT_NEAR(Patrol(*h, "goDuel")->speed, 5.0f, 1e-6f);
    // The cruise speed is also kept in the store, under the ship's own name.
    EXPECT_FLOAT_EQ(PersistentStore::GetFloat("goDuel"), 5.0f);
}

TEST(EnemyShipTest, EnemiesPassThroughEachOtherAfterOneTouchButNotThroughThePlayer) {
    auto h = Harness();
    battletest::PlayedStore();
    PersistentStore::SetString("arena_scene", "test_pair");
    Enter(*h, "4_ArenaScene");
    GameObject* a = h->Find("goA");
    GameObject* b = h->Find("goB");
    GameObject* player = h->Find("goPlayer");
    auto* boxA = a->GetComponent<engine::BoxCollider>();
    auto* boxB = b->GetComponent<engine::BoxCollider>();
    auto* boxP = player->GetComponent<engine::BoxCollider>();
    ASSERT_FALSE(engine::Physics::GetIgnoreCollision(boxA, boxB));
    b->transform->SetPosition(a->transform->position() + Vector3(1.5f, 0, 0));
    h->Step(2);
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(boxA, boxB));

    // The player goes to the other side of goA from goB, so this contact is separate from the one
    // already ignored.
    Anchor(*h, a->transform->position() + Vector3(-2.5f, 0, 0));
    h->StepSeconds(0.1f);
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(boxA, boxP));
    // The enemy reverses, held level, while it touches the player's ship.
    PatrolMove* pa = Patrol(*h, "goA");
    EXPECT_TRUE(pa->collided);
    EXPECT_FLOAT_EQ(pa->speed, -3.0f);
    EXPECT_GT(pa->colTime, 0.8f);
    // Once clear and a second on, it takes up its stored speed again.
    player->transform->SetPosition({300, 0, -300});
    // The extra 0.2 seconds leave room past the one-second wait before the speed is restored.
    h->StepSeconds(1.2f);
    EXPECT_FALSE(pa->collided);
    EXPECT_FLOAT_EQ(pa->speed, 5.0f);
}

TEST(EnemyShipTest, AFiringArcIsReadyForThePlayersShipButNotForAnotherEnemy) {
    auto h = Harness();
    battletest::PlayedStore();
    PersistentStore::SetString("arena_scene", "test_arcs");
    Enter(*h, "4_ArenaScene");
    GameObject* a = h->Find("goA");
    GameObject* b = h->Find("goB");
    GameObject* player = h->Find("goPlayer");
    const std::vector<RSShootDetect*> arcs = a->GetComponentsInChildren<RSShootDetect>(true);
    // Also guards back() below, which is undefined on an empty vector.
    ASSERT_FALSE(arcs.empty());
    RSShootDetect* detect = arcs.back();
    engine::Transform* arc = detect->transform();
    player->transform->SetPosition({300, 0, -300});
    h->Step(2);
    ASSERT_FALSE(detect->rsShootReady);

    // Another enemy in the arc leaves it unready; the player's ship there readies it.
    const Vector3 inArc = arc->position();
    // Both ships are put on the same saved point in turn, so only which ship stands there differs.
    b->transform->SetPosition(inArc);
    h->Step(2);
    EXPECT_FALSE(detect->rsShootReady);
    // The other enemy leaves before the player arrives, so readiness can come only from the
    // player.
    b->transform->SetPosition({-300, 0, 300});
    player->transform->SetPosition(inArc);
    h->Step(2);
    EXPECT_TRUE(detect->rsShootReady);
    player->transform->SetPosition({300, 0, -300});
    h->Step(2);
    EXPECT_FALSE(detect->rsShootReady);
}

TEST(EnemyShipTest, FirstSalvoAfterFiveSecondsThenEverySix) {
    auto h = Harness();
    battletest::PlayedStore();
    PersistentStore::SetString("battle_scene", "test_dir0");
    // Loaded directly, because Enter would use up three frames and shift the count.
    h->LoadScene("3_BattleScene");
    std::vector<int> salvos;
    int bolts = 0;
    // Twelve seconds are 720 frames: salvos fall near frames 301 and 661, and a third would not
    // come before 1021.
    for (int frame = 1; frame <= 60 * 12; ++frame) {
        h->Step();
        const int now = Count("BallistaBolt");
        // Only a rise in the count marks a salvo, however many bolts it adds. The count is carried
        // over each frame, so bolts that vanish do not hide a later rise.
        if (now > bolts) salvos.push_back(frame);
        bolts = now;
    }
    ASSERT_EQ(salvos.size(), 2u);
    EXPECT_NEAR(salvos[0], 1 + 300, 1);  // the ship starts in the first frame
    EXPECT_EQ(salvos[1] - salvos[0], 360);
    auto* shoot = h->Find("goStill/ShotButton1")->GetComponent<EnemyShoot>();
    EXPECT_EQ(shoot->target, h->Find("goPlayer"));
    EXPECT_EQ(shoot->s_sphere, "SphereBallista");
}

TEST(EnemyShipTest, WithoutATargetWithinThreeHundredFiftyNothingAimsOrCountsDown) {
    auto h = Harness();
    battletest::PlayedStore();
    PersistentStore::SetString("arena_scene", "test_duel");
    Enter(*h, "4_ArenaScene");
    Anchor(*h, {10, 0, -300});
    h->Step();
    auto* shoot = h->Find("goDuel/ShotButton1")->GetComponent<EnemyShoot>();
    const float left = shoot->timeRemaining;
    // Longer than both the five-second first wait and the six-second reload, so a running
    // countdown would have fired by now.
    h->StepSeconds(7);
    EXPECT_EQ(shoot->target, nullptr);
    EXPECT_FLOAT_EQ(shoot->timeRemaining, left);
    EXPECT_EQ(Count("BallistaBolt"), 0);
}

TEST(EnemyShipTest, CorsairEnemyStartsAtItsPositionAndSailsAtItsShipsSpeed) {
    auto h = Harness();
    battletest::PlayedStore();
    PersistentStore::SetInt("level", 10);
    Enter(*h, "5_CorsairScene");
    GameObject* second = h->Find("goEnemy2");
    ASSERT_TRUE(second);
    Vector3 p = second->transform->position();
    // A tolerance of one unit, since the ship has already sailed for the three frames of Enter.
    EXPECT_NEAR(p.x, 60, 1);
    EXPECT_NEAR(p.z, 120, 1);
    // The ship's record id is read back from the store after the scene has started, and the
    // expected speed and prefab are looked up from it, so the test holds for whichever ship was
    // chosen.
    const std::string id = std::to_string(PersistentStore::GetInt("goEnemy2ep"));
    const auto speed = engine::ElementScan::LastMatch("XML_Store/XML_ship/health_ship", "ship", "id", id, "speed");
    const auto prefab = engine::ElementScan::LastMatch("XML_Store/XML_ship/health_ship", "ship", "id", id, "prefab");
    ASSERT_TRUE(speed && prefab);
    EXPECT_FLOAT_EQ(PersistentStore::GetFloat("goEnemy2"), std::stof(*speed));
    auto* shoot = h->Find("goEnemy2/ShotButton1")->GetComponent<EnemyShoot>();
    EXPECT_EQ(shoot->GetPrefabNameEnemy("goEnemy2"), *prefab);
    EXPECT_EQ(shoot->enemy_prefab_id, PersistentStore::GetInt("goEnemy2ep"));
}

TEST(EnemyShipTest, LaneEnemiesFireAtTheSinkingPlayerUntilItIsGone) {
    auto h = Harness();
    battletest::PlayedStore();
    PersistentStore::SetString("battle_scene", "test_dir0");
    // The battle is lost here; what the enemies do next is watched, not its end.
    battletest::EnterWithoutOutcome(*h, "3_BattleScene");
    GameObject* player = h->Find("goPlayer");
    auto* shoot = h->Find("goStill/ShotButton1")->GetComponent<EnemyShoot>();
    h->StepSeconds(1);
    // Sunk: untagged at once, yet still the lane enemy's target.
    player->GetComponent<HealthBar1>()->health = 0;
    h->Step();
    EXPECT_EQ(player->tag, "Untagged");
    int salvos = 0;
    float last = shoot->timeRemaining;
    for (int i = 0; i < 60 * 11; ++i) {
        h->Step();
        // The time left falls until a shot resets it, so a rise marks a salvo. The loop covers
        // roughly frames 65 to 724 of the battle, which takes in the shots near 301 and 661.
        if (shoot->timeRemaining > last) ++salvos;
        last = shoot->timeRemaining;
        ASSERT_EQ(shoot->target, player);
    }
    EXPECT_EQ(salvos, 2);
    // This passes the twelve seconds after which a sunk ship is removed; the loop ended about a
    // second short of that.
    h->StepSeconds(1.5f);
    // Looked up by name again, as the raw pointer must not be followed once the ship is gone.
    EXPECT_FALSE(h->Find("goPlayer"));
    EXPECT_EQ(shoot->target, nullptr);
    last = shoot->timeRemaining;
    h->StepSeconds(7);
    EXPECT_EQ(shoot->timeRemaining, last);  // nothing to aim at: the reload stands still
}

TEST(EnemyShipTest, ArenaEnemiesSailOnAfterThePlayersShipHasSunk) {
    auto h = Harness();
    battletest::PlayedStore();
    PersistentStore::SetString("arena_scene", "test_duel");
    // The battle is lost here; what the enemies do next is watched, not its end.
    battletest::EnterWithoutOutcome(*h, "4_ArenaScene");
    h->Find("goPlayer")->GetComponent<HealthBar1>()->health = 0;
    engine::LogCapture log;
    // Outlasts the twelve seconds until the wreck is removed, so the log also covers the frames in
    // which the enemy loses its target.
    h->StepSeconds(13);
    EXPECT_FALSE(h->Find("goPlayer"));
    EXPECT_EQ(Patrol(*h, "goDuel")->Player, nullptr);
    EXPECT_EQ(h->Find("goDuel/ShotButton1")->GetComponent<EnemyShoot>()->target, nullptr);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << log.Joined();
}

TEST(EnemyShipTest, OutsideTheFieldAnEnemyTurnsBackTowardsTheMiddle) {
    auto h = Harness();
    battletest::PlayedStore();
    PersistentStore::SetString("arena_scene", "test_duel");
    Enter(*h, "4_ArenaScene");
    Anchor(*h, {10, 0, -20});
    GameObject* duel = h->Find("goDuel");
    duel->transform->SetPosition({435, 0, 0});
    // The origin lies towards -x, to the left of this heading, so turning back shows as a negative
    // yaw change.
    duel->transform->SetEulerAngles({0, 0, 0});  // along the edge, +z
    h->StepSeconds(1);
    const Vector3 p = duel->transform->position();
    // Turning left towards the origin, at its cruise speed.
    EXPECT_LT(engine::Mathf::DeltaAngle(0, Yaw(duel)), -0.5f);
    EXPECT_GT(p.z, 3.0f);
    EXPECT_NEAR(engine::Vec3::Magnitude(duel->GetComponent<engine::Rigidbody>()->velocity()), 5.0f, 0.1f);
}

TEST(EnemyShipTest, LookupsReadTheLayoutAndKeepTheirLastResultWithoutAMatch) {
    auto h = Harness();
    battletest::PlayedStore();
    PersistentStore::SetString("battle_scene", "test_dir0");
    Enter(*h, "3_BattleScene");
    auto* shoot = h->Find("goStill/ShotButton1")->GetComponent<EnemyShoot>();
    EXPECT_EQ(shoot->GetPrefabNameEnemy("goStill"), "goEgyptHeavyBoat1");
    EXPECT_EQ(shoot->GetWeaponID("goStill"), "1");
    EXPECT_EQ(shoot->s_weap_board, "4");
    EXPECT_EQ(shoot->GetWeaponIDBoard("goStill"), "4");
    // An unknown name leaves the previous result standing, so these calls must follow the ones for
    // goStill. A caller cannot tell a miss from a match by the returned value.
    EXPECT_EQ(shoot->GetPrefabNameEnemy("goNobody"), "goEgyptHeavyBoat1");
    EXPECT_EQ(shoot->GetWeaponID("goNobody"), "1");
    EXPECT_EQ(shoot->GetWeaponIDBoard("goNobody"), "4");
    // The arguments bound the distance: 84 lies outside 0 to 50 but inside 0 to 100.
    EXPECT_EQ(shoot->FindClosestPlayer(0, 50), nullptr);  // the player holds the lane 84 units off
    EXPECT_EQ(shoot->FindClosestPlayer(0, 100), h->Find("goPlayer"));
}
