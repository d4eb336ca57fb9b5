#include <gtest/gtest.h>

#include "battle/HealthBar1.h"
#include "battle/ProjectileHit.h"
#include "battle/ShipFeedback.h"
#include "tests/battle/BattleTestKit.h"
#include "tests/battle/FightTestKit.h"

using engine::GameObject;
using engine::PersistentStore;
using engine::Vector3;
using namespace fighttest;

namespace {

// The ship must be in the scene, since the lookup is used unchecked. The pointer must not be kept
// beyond the ship's removal.
HealthBar1* Health(engine::testing::GameHarness& h, const std::string& ship) {
    return h.Find(ship)->GetComponent<HealthBar1>();
}

// A ballista bolt thrown from `at` with `velocity`; it starts flying in the next frame.
GameObject* Bolt(const Vector3& at, const Vector3& velocity) {
    // The template's root stays behind; the body that flies and strikes is its SphereBallista
    // child, so the velocity goes there and the child is what callers get back.
    GameObject* shot = engine::Instantiate("BattleScene/Prefab_bullet/BallistaBolt", at, engine::Quat::Identity());
    GameObject* sphere = shot->transform->Find("SphereBallista")->gameObject;
    sphere->GetComponent<engine::Rigidbody>()->SetVelocity(velocity);
    return sphere;
}

// Effects appear as root objects named after their template plus "(Clone)". Returns the first one,
// or null if none has been shown.
GameObject* Effect(const std::string& tmpl) {
    for (GameObject* g : engine::SceneManager::GetActiveScene().roots())
        if (g->name == tmpl + "(Clone)") return g;
    return nullptr;
}

// The layout key has to be in the store before the scene is entered.
void Lane(engine::testing::GameHarness& h, const std::string& layout) {
    battletest::PlayedStore();
    PersistentStore::SetString("battle_scene", layout);
    Enter(h, "3_BattleScene");
}

}  // namespace

TEST(DamageTest, TwoHitsInOneStepGoBelowZeroAndTheShipSinksAtItsNextFrame) {
    auto h = Harness();
    Lane(*h, "test_dir0");
    GameObject* ship = h->Find("goStill");
    HealthBar1* hb = Health(*h, "goStill");
    // With 20 lost per bolt, two contacts give 30 - 20 - 20 = -10. The health is not cut off at
    // zero by the contact itself, only in the next frame.
    hb->health = 30;
    GameObject* bolt = engine::CreateGameObject("SphereBallista");
    // No step lies between the two calls, so the ship takes the second hit before it has had a
    // frame in which to sink.
    hb->OnCollisionEnter(Touch(bolt));
    hb->OnCollisionEnter(Touch(bolt));
    EXPECT_EQ(hb->health, -10);
    EXPECT_EQ(ship->tag, "Enemy");
    h->Step();
    EXPECT_EQ(hb->health, 0);
    EXPECT_EQ(ship->tag, "Untagged");
    EXPECT_FALSE(ship->GetComponent<engine::BoxCollider>()->enabled);
    EXPECT_FALSE(ship->GetComponentByTypeName("PatrolMove")->enabled);
    EXPECT_FALSE(h->Find("goStill/ShotButton1")->GetComponentByTypeName("EnemyShoot")->enabled);
    // The wreck is handed over to the physics, which a kinematic body would ignore.
    EXPECT_FALSE(ship->GetComponent<engine::Rigidbody>()->isKinematic);
    // Past zero the bar shows empty, not mirrored.
    EXPECT_FLOAT_EQ(h->Find("goStill/goHealthBar/RedBar_0")->transform->localScale.x, 0.0f);
}

TEST(DamageTest, RedBarScalesToTheHealthLeftWhateverItsStartingScale) {
    auto h = Harness();
    battletest::PlayedStore();
    PersistentStore::SetString("arena_scene", "test_duel");
    Enter(*h, "4_ArenaScene");
    HealthBar1* hb = Health(*h, "goDuel");
    hb->health = hb->healthMax = 100;  // a ship of 100 of 100
    engine::Transform* red = h->Find("goDuel/goHealthBar/RedBar_0")->transform;
    // Arena enemies show their bar mirrored: it runs from its right end (the bar is seen from behind).
    auto* sprite = red->gameObject->GetComponent<engine::SpriteRenderer>();
    EXPECT_TRUE(sprite->flipX);
    ASSERT_TRUE(sprite->sprite);
    EXPECT_FLOAT_EQ(sprite->sprite->pivotX, 0.0f);
    EXPECT_FLOAT_EQ(red->localPosition.x, 4.0f);
    red->localScale = {2, 1, 1};
    hb->OnCollisionEnter(Touch(engine::CreateGameObject("SphereQuarter")));
    EXPECT_EQ(hb->health, 75);
    EXPECT_FLOAT_EQ(hb->healthBarLength, 0.75f);
    EXPECT_FLOAT_EQ(red->localScale.x, 0.75f);
    // What is not a weapon's flying child costs nothing.
    hb->OnCollisionEnter(Touch(engine::CreateGameObject("Hull")));
    EXPECT_EQ(hb->health, 75);
    // A damage that is no integer fails that contact: no health is lost.
    engine::LogCapture log;
    GameObject* broken = engine::CreateGameObject("SphereBroken");
    engine::Scene::Guard(hb, "OnCollisionEnter", [&] { hb->OnCollisionEnter(Touch(broken)); });
    EXPECT_EQ(hb->health, 75);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error, "lots"), 1) << log.Joined();
}

TEST(DamageTest, ProjectileSplashesOnWaterAndExplodesOnAShipThatLosesItsDamage) {
    auto h = Harness();
    Lane(*h, "test_dir0");
    // Straight down into the sea.
    Bolt({0, 4, 0}, {0, -30, 0});
    h->StepSeconds(0.5f);
    GameObject* splash = Effect("WaterSplash1");
    ASSERT_TRUE(splash);
    EXPECT_FALSE(Effect("Explosion1"));
    EXPECT_NEAR(splash->transform->position().y, 0, 0.6f);
    EXPECT_NEAR(splash->transform->position().x, 0, 1.5f);  // a point of the shot's footprint
    EXPECT_NEAR(splash->transform->up().y, 1, 1e-3f);
    EXPECT_EQ(Count("BallistaBolt"), 1);  // its root lives on, the flying child has gone

    // Level at a ship 10 units ahead (the ship lies broadside, z 58.4..61.6).
    HealthBar1* hb = Health(*h, "goStill");
    Bolt({-11, 1.6f, 45}, {0, 0, 40});
    h->StepSeconds(0.5f);
    GameObject* blast = Effect("Explosion1");
    ASSERT_TRUE(blast);
    EXPECT_NEAR(blast->transform->position().z, 60 - 1.6f, 0.5f);  // the beam side, facing the lane
    EXPECT_EQ(hb->health, 95);  // a ballista bolt costs 20
    EXPECT_EQ(hb->s_sphere1, "SphereBallista");
}

TEST(DamageTest, MissingEffectTemplateShowsNothingAndTheProjectileLivesOutItsTime) {
    auto h = Harness();
    Lane(*h, "test_dir0");
    GameObject* falling = Bolt({0, 4, 0}, {0, -30, 0});
    h->Step();
    auto* hit = falling->GetComponent<ProjectileHit>();
    ASSERT_EQ(hit->twater_splash, "BattleScene/Prefab_effects/WaterSplash1");
    hit->twater_splash = "BattleScene/Prefab_effects/NoSuchSplash";
    engine::LogCapture log;
    h->StepSeconds(1.0f);
    EXPECT_FALSE(Effect("WaterSplash1"));
    EXPECT_EQ(log.Count("NoSuchSplash"), 1) << log.Joined();
    GameObject* root = falling->transform->root()->gameObject;
    const engine::Handle<GameObject> bolt(root);
    EXPECT_TRUE(root->transform->Find("SphereBallista"));
    h->StepSeconds(4.2f);
    ASSERT_TRUE(bolt);
    EXPECT_FALSE(root->transform->Find("SphereBallista"));
    h->StepSeconds(2.0f);
    EXPECT_FALSE(bolt);
}

TEST(DamageTest, PlayerShipHealthIsStoredAtStartInEveryBattleKind) {
    for (const char* scene : {"3_BattleScene", "4_ArenaScene", "5_CorsairScene"}) {
        auto h = Harness();
        battletest::PlayedStore();
        PersistentStore::SetString("battle_scene", "test_dir0");
        PersistentStore::SetString("arena_scene", "test_duel");
        PersistentStore::SetInt("player_ship_health", 999);
        h->LoadScene(scene);
        h->Step();
        EXPECT_EQ(PersistentStore::GetInt("player_ship_health"), 80) << scene;  // the boat's record
        EXPECT_FALSE(h->Find("goPlayer")->transform->Find("goHealthBar/RedBar_0")->gameObject->activeSelf()) << scene;
    }
}

TEST(DamageTest, SinkingShipDriftsByTheLayoutHeadingGoesDownAndIsRemovedAfterTwelveSeconds) {
    struct Case {
        const char* scene;
        const char* layout;
        const char* ship;
        // Also used as a factor below: it turns a drift in the expected direction into a positive
        // number, and 0 stands for no sideways drift at all.
        float drift;  // sign of the sideways drift
    } cases[] = {
        {"3_BattleScene", "test_dir0", "goStill", -1},
        {"3_BattleScene", "test_dir180", "goStill", 1},
        {"4_ArenaScene", "test_duel", "goDuel", 0},
    };
    for (const Case& c : cases) {
        auto h = Harness();
        battletest::PlayedStore();
        PersistentStore::SetString("battle_scene", c.layout);
        PersistentStore::SetString("arena_scene", c.layout);
        // The only enemy sinks; the wreck is watched, not the battle's end.
        battletest::EnterWithoutOutcome(*h, c.scene);
        GameObject* ship = h->Find(c.ship);
        // Setting the health directly skips the hit; the ship notices it in the next frame. The
        // start position is taken after that step, when the sinking has begun.
        Health(*h, c.ship)->health = 0;
        h->Step();
        const Vector3 start = ship->transform->position();
        h->StepSeconds(2.0f);
        const Vector3 p = ship->transform->position();
        EXPECT_LT(p.y, start.y - 1.0f) << c.layout;
        // With sign -1, a ship that went from x = -11 to x = -25 gives (-14) * -1 = 14, which
        // passes the limit of 10. A drift to the wrong side comes out negative and fails.
        if (c.drift == 0) EXPECT_NEAR(p.x, start.x, 0.05f) << c.layout;
        else EXPECT_GT((p.x - start.x) * c.drift, 10.0f) << c.layout;
        if (std::string(c.scene) == "4_ArenaScene") {
            EXPECT_FALSE(h->Find(std::string(c.ship) + "/minimap_enemy"));
        }
        EXPECT_TRUE(h->Find(c.ship));
        // Together with the 2 seconds above this makes 12.1 s, just past the time of removal.
        h->StepSeconds(10.1f);
        EXPECT_FALSE(h->Find(c.ship)) << c.layout;
    }
}

TEST(DamageTest, EnemyMissingFromItsLayoutFailsItsStartAndSinksAtOnce) {
    auto h = Harness();
    Lane(*h, "test_dir0");
    // Created by hand after the set-up, under a name the layout does not have. Both lookups by
    // that name fail, for the health and for the patrol position, so two separate errors are
    // expected. Its health is left at 0, which is why it sinks in its very first step.
    GameObject* stray = engine::Instantiate("BattleScene/Prefab_ship/goEgyptBoat1");
    stray->name = "goNobody";
    stray->tag = "Enemy";
    engine::LogCapture log;
    h->Step();
    EXPECT_EQ(Health(*h, "goNobody")->health, 0);
    EXPECT_EQ(stray->tag, "Untagged");
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error, "health"), 1) << log.Joined();
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error, "pos1X"), 1) << log.Joined();
}

TEST(DamageTest, ButtonsLetGoOfThePlayersShipOnceItHasSunk) {
    auto h = Harness();
    battletest::PlayedStore();
    PersistentStore::SetString("battle_scene", "test_dir0");
    battletest::EnterWithoutOutcome(*h, "3_BattleScene");  // the lost battle stays open
    auto listeners = [&](const char* path) { return h->Find(path)->GetComponent<engine::Button>()->onClick.GetListenerCount(); };
    // Counted while the ship is still there, since the buttons may have other listeners that must
    // survive it.
    const int shoot = listeners(battletest::kBtnShoot), left = listeners(battletest::kBtnLeft),
              cinema = listeners(battletest::kBtnCinema);
    Health(*h, "goPlayer")->health = 0;
    // Longer than the twelve seconds a wreck remains, so the ship has been removed when the
    // listeners are counted again.
    h->StepSeconds(12.5f);
    ASSERT_FALSE(h->Find("goPlayer"));
    // Exactly one fewer on each button: the ship takes away its own listener and leaves the others
    // alone.
    EXPECT_EQ(listeners(battletest::kBtnShoot), shoot - 1);
    EXPECT_EQ(listeners(battletest::kBtnLeft), left - 1);
    EXPECT_EQ(listeners(battletest::kBtnCinema), cinema - 1);
    // Pressing them now reaches nothing of the ship.
    engine::LogCapture log;
    for (const char* b : {battletest::kBtnShoot, battletest::kBtnLeft, battletest::kBtnRight, battletest::kBtnCinema})
        h->Click(b);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << log.Joined();
}

// A ship's parts are switched by their type names: a name of no component
// type is said once, whatever the number of ships, and switches nothing.
TEST(DamageTest, SwitchingAComponentByAnUnknownTypeNameIsLoggedOnce) {
    auto h = Harness();
    Lane(*h, "test_dir0");
    GameObject* ship = h->Find("goStill");
    engine::Component* patrol = ship->GetComponentByTypeName("PatrolMove");
    ASSERT_NE(patrol, nullptr);
    HealthBar1::SwitchComponent(ship, "PatrolMove", false);
    EXPECT_FALSE(patrol->enabled);
    engine::LogCapture log;
    HealthBar1::SwitchComponent(ship, "PatrolMover", true);
    HealthBar1::SwitchComponent(ship, "PatrolMover", true);
    EXPECT_FALSE(patrol->enabled);
    EXPECT_EQ(log.Count("no component type \"PatrolMover\""), 1) << log.Joined();
    // A known type the object lacks is no fault: enemies carry no inventory.
    HealthBar1::SwitchComponent(ship, "InventoryWeapon", false);
    EXPECT_EQ(log.Count("no component type"), 1) << log.Joined();
}

// A blow to the player's ship shows in the top bar at once: the health left,
// as the hit stored it, not the health the battle began with.
TEST(DamageTest, AHitOnThePlayerShowsItsHealthLeftInTheTopBar) {
    auto h = Harness();
    Lane(*h, "test_dir0");
    h->Step();
    HealthBar1* player = Health(*h, "goPlayer");
    const int before = player->health;
    ASSERT_EQ(h->Text(ShipFeedback::kHealthText), std::to_string(before));
    GameObject* bolt = engine::CreateGameObject("SphereBallista");
    player->OnCollisionEnter(Touch(bolt));
    h->Step(2);
    ASSERT_LT(player->health, before);
    ASSERT_GT(player->health, 0);
    EXPECT_EQ(h->Text(ShipFeedback::kHealthText), std::to_string(player->health));
}
