/*
 * Checks when the player's weapons pick a target, fire and reload, in the arena and the lane. A
 * click on the shoot button goes through PlayerShoot, and the outcome is read by counting
 * projectile clones in the scene and by the countdown text. The counts include earlier salvos
 * whose projectiles still exist, so a second salvo shows as a growing total. Enemies are moved by
 * hand, and a step or more must follow before the weapon can be expected to react to the new
 * position.
 */
#include <gtest/gtest.h>

#include "battle/PlayerShoot.h"
#include "tests/battle/BattleTestKit.h"

using engine::GameObject;
using engine::PersistentStore;
using engine::Vector3;
using namespace battletest;

namespace {

PlayerShoot* Shoot(engine::testing::GameHarness& h) {
    return h.Find("goPlayer/ShotButton1")->GetComponent<PlayerShoot>();
}

// Projectiles in the scene: roots named after their template.
std::vector<GameObject*> Shots(const std::string& tmpl) {
    std::vector<GameObject*> out;
    // The whole name has to match, so asking for BallistaBolt does not also count
    // SideBallistaBolt(Clone).
    for (GameObject* g : engine::SceneManager::GetActiveScene().AllObjectsInHierarchyOrder())
        if (g->name == tmpl + "(Clone)") out.push_back(g);
    return out;
}

void Hold(GameObject* enemy, const Vector3& at) {
    // The patrol is disabled first, or it would carry the enemy away from the given place in the
    // following frames.
    enemy->GetComponentByTypeName("PatrolMove")->enabled = false;
    enemy->transform->SetPosition(at);
}

}  // namespace

TEST(PlayerShootTest, ArenaTargetFarOffIsAimedAtButFiresOnlyWithinTwoHundred) {
    auto h = Harness();
    PlayedStore();
    PersistentStore::SetString("arena_scene", "test_arena");
    Enter(*h, "4_ArenaScene");
    GameObject* far = h->Find("goFar");
    ASSERT_NEAR(engine::Vec3::Distance(far->transform->position(), h->Find("goPlayer")->transform->position()), 300, 2);
    EXPECT_EQ(Shoot(*h)->target, far);
    h->Click(kBtnShoot);
    EXPECT_TRUE(Shots("ScorpioDart").empty());
    // The refused shot must not start a reload either, so the countdown stays empty.
    EXPECT_EQ(h->Text(kTxtTime).value_or("?"), "");

    Vector3 p = h->Find("goPlayer")->transform->position();
    far->transform->SetPosition({p.x, 0, p.z + 150});
    // The target distance is worked out during a frame, so one has to pass between the move and
    // the click.
    h->Step();
    h->Click(kBtnShoot);
    ASSERT_EQ(Shots("ScorpioDart").size(), 1u);
    // The player's projectile leaves along its weapon's forward axis at the drawn speed
    // (across the water: its flight adds the climb of its arc).
    GameObject* dart = Shots("ScorpioDart")[0]->transform->Find("SphereScorpio")->gameObject;
    Vector3 v = dart->GetComponent<engine::Rigidbody>()->velocity();
    // With the climb removed, the dot product below comes to 1 only if the shot leaves along the
    // level forward axis; 0.001 allows roughly 2.5 degrees.
    v.y = 0;
    Vector3 forward = h->Find("goPlayer/ShotButton1/goShoot1")->transform->forward();
    EXPECT_GE(engine::Vec3::Magnitude(v), 75.0f);
    EXPECT_LE(engine::Vec3::Magnitude(v), 145.0f);
    EXPECT_NEAR(glm::dot(engine::Vec3::Normalized(v), forward), 1.0f, 1e-3f);
}

TEST(PlayerShootTest, ReloadCountsDownAndHoldsTheNextSalvo) {
    auto h = Harness();
    PlayedStore();
    PersistentStore::SetString("battle_scene", "test_lane");
    Enter(*h, "3_BattleScene");
    h->Click(kBtnShoot);
    ASSERT_EQ(Shots("ScorpioDart").size(), 1u);
    // The text is the remaining time plus one, rounded: 2 seconds left show as 3, and 1 second
    // left shows as 2.
    EXPECT_EQ(h->Text(kTxtTime).value_or(""), "3");
    h->StepSeconds(1.0f);
    EXPECT_EQ(h->Text(kTxtTime).value_or(""), "2");
    h->StepSeconds(0.5f);
    h->Click(kBtnShoot);  // 1.5 seconds after the salvo: still reloading
    EXPECT_EQ(Shots("ScorpioDart").size(), 1u);
    // Half a second left: 1.5 lies halfway and goes to the even 2.
    Shoot(*h)->timeRemaining = 0.5f + engine::testing::GameHarness::kFrameTime;
    // The extra frame time added above is used up by this step, which leaves exactly 0.5 for the
    // rounding check.
    h->Step();
    ASSERT_FLOAT_EQ(Shoot(*h)->timeRemaining, 0.5f);
    EXPECT_EQ(h->Text(kTxtTime).value_or(""), "2");
    h->StepSeconds(0.6f);
    EXPECT_EQ(h->Text(kTxtTime).value_or("?"), "");
    h->Click(kBtnShoot);
    EXPECT_EQ(Shots("ScorpioDart").size(), 2u);
}

TEST(PlayerShootTest, SalvoFiresTheBowAndEachSideThatHoldsAnEnemy) {
    struct Case {
        const char* layout;
        const char* ship;
        // Expected projectile counts for one salvo. The side number covers both broadsides
        // together, so the Pentera's 8 means 4 a side, and only 4 remain when enemies stand on the
        // right alone.
        size_t bow, side;
        bool rightOnly;
    };
    const Case cases[] = {
        {"test_broadside", "goEgyptPentera1", 2, 8, false},
        {"test_right", "goEgyptPentera1", 2, 4, true},
        {"test_broadside", "goEgyptTetrera1", 2, 6, false},
        {"test_broadside", "goEgyptBireme1", 2, 0, false},
        {"test_broadside", "goEgyptMerchant1", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ship) + " " + c.layout);
        auto h = Harness();
        PlayedStore(c.ship);
        PersistentStore::SetString("battle_scene", c.layout);
        Enter(*h, "3_BattleScene");
        // The bow projectile depends on the weapon id held in the store, so it is read for each
        // ship instead of being listed in the cases.
        const std::string bow = PersistentStore::GetString("id_weap") == "2" ? "CatapultStone" : "BallistaBolt";
        h->Click(kBtnShoot);
        EXPECT_EQ(Shots(bow).size(), c.bow);
        std::vector<GameObject*> side = Shots("SideBallistaBolt");
        EXPECT_EQ(side.size(), c.side);
        // The lane faces +x (rotY 0): the right side is towards -z.
        if (c.rightOnly) {
            for (GameObject* s : side) EXPECT_LT(s->transform->position().z, -24.0f);
        }
    }
}

TEST(PlayerShootTest, SideWeaponsFireOnlyWhileTheArcHoldsTheEnemy) {
    auto h = Harness();
    PlayedStore("goEgyptTriera1");
    PersistentStore::SetString("battle_scene", "test_broadside");
    Enter(*h, "3_BattleScene");
    GameObject* left = h->Find("goLeft");
    GameObject* right = h->Find("goRight");
    // The right-hand enemy leaves; the left one stays in its arc.
    Hold(right, {400, 0, -400});
    // A few frames let the side weapons notice that the enemy has left their arc.
    h->StepSeconds(0.1f);
    h->Click(kBtnShoot);
    std::vector<GameObject*> side = Shots("SideBallistaBolt");
    // The Triera has two weapons on each side, and only the left ones still have an enemy in
    // reach.
    ASSERT_EQ(side.size(), 2u);
    for (GameObject* s : side) EXPECT_GT(s->transform->position().z, -24.0f);
    // Now the left one sails out of its arc too, ahead of the bow, still a target.
    Hold(left, {90, 0, -24});
    // Slightly longer than the 2 second reload, so the next click is not refused for that reason.
    h->StepSeconds(2.1f);
    EXPECT_EQ(Shoot(*h)->target, left);
    h->Click(kBtnShoot);
    // The total stays at the two bolts of the first salvo, so the second one fired none from the
    // sides.
    EXPECT_EQ(Shots("SideBallistaBolt").size(), 2u);
    EXPECT_EQ(Shots("CatapultStone").size(), 4u);  // both salvos fired the two bow weapons
}

TEST(PlayerShootTest, LaneTargetsAreTenToOneHundredSixtyAway) {
    auto h = Harness();
    PlayedStore();
    PersistentStore::SetString("battle_scene", "test_right");
    Enter(*h, "3_BattleScene");
    GameObject* enemy = h->Find("goRight");
    // Each limit is tried just inside and just outside. All four distances run in one scene, so
    // the enemy must be picked up at 10.5 and dropped again at 161.
    const std::pair<float, bool> cases[] = {{9.0f, false}, {10.5f, true}, {159.5f, true}, {161.0f, false}};
    for (auto [d, found] : cases) {
        // The distance is laid off from the weapon mount, not from the ship's centre, because half
        // a unit decides the outcome here.
        Hold(enemy, h->Find("goPlayer/ShotButton1")->transform->position() + Vector3(0, 0, d));
        h->Step();
        EXPECT_EQ(Shoot(*h)->target == enemy, found) << d;
    }
}
