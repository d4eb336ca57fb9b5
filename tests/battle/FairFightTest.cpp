// A fair fight: shots come down on the other side only, each battle draws from
// its own seed, and the battle's motions and timers keep their pace at any
// frame rate.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "battle/EnemyShoot.h"
#include "battle/HealthBar1.h"
#include "engine/Engine.h"
#include "engine/testing/GameHarness.h"
#include "tests/battle/BattleTestKit.h"
#include "tests/battle/FightTestKit.h"
#include "tests/support/HarnessFixture.h"

using engine::GameObject;
using engine::PersistentStore;
using engine::Vector3;
using engine::testing::GameHarness;

namespace {

// Runs the given span in frames of one fixed length. Adding 0.5 before the cast rounds to the
// nearest whole frame: 29.5 seconds at 25 fps give 737.5 + 0.5 = 738 frames, where plain
// truncation would lose one.
void Frames(GameHarness& h, float seconds, float fps) {
    const int n = static_cast<int>(seconds * fps + 0.5f);
    for (int i = 0; i < n; ++i) h.runtime().StepFrame(1.0f / fps);
}

// Searches afresh on each call, so a ship that has lost its "Enemy" tag drops out of the next
// list. The pointers are for use at once, not for keeping across frames in which a ship may be
// destroyed.
std::vector<HealthBar1*> Enemies() {
    std::vector<HealthBar1*> out;
    for (GameObject* g : GameObject::FindGameObjectsWithTag("Enemy"))
        if (auto* hb = g->GetComponent<HealthBar1>()) out.push_back(hb);
    return out;
}

}  // namespace

// Back-row lane enemies used to bring their shots down on their own front row.
TEST(FairFightTest, IdlePlayerInEveryLaneLayoutLeavesEveryEnemyWhole) {
    // The layouts come from the game's own battle list, so one added there is tested without a
    // change here.
    const std::string list =
        testsupport::ReadFile(GameHarness::GameContentRoot() + "/XML_Store/XML_enemy/BattleScene/battlelist.xml");
    std::vector<std::string> layouts;
    const std::regex entry("xmlfile=\"(\\w+)\"");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), entry); it != std::sregex_iterator(); ++it)
        layouts.push_back((*it)[1]);
    // Guards against an empty pass: if the list were cut short or its format no longer matched the
    // pattern, the loop below would have little or nothing to check.
    ASSERT_GT(layouts.size(), 20u);
    for (const std::string& layout : layouts) {
        SCOPED_TRACE(layout);
        GameHarness h;
        testsupport::PlayedStore({.gomap = "goHeliopolis", .tutorialDone = true});
        // The store tells the scene which layout to build, so the name has to be written before
        // the load.
        PersistentStore::SetString("battle_scene", layout);
        h.LoadScene("3_BattleScene");
        h.Step(2);
        ASSERT_FALSE(Enemies().empty());
        // Three minutes, or until the battle is lost (the city loads) or the player's
        // wreck is gone with no shot in the air: then nothing can strike.
        struct Seen {
            // Plain copies, not pointers: the checks run after the loop, when the battle scene and
            // its ships may be gone.
            std::string name;
            int health, healthMax, ownSideHits;
        };
        std::vector<Seen> seen;
        // At most 360 passes of half a second, 15 frames each. The scene name is tested before the
        // list is cleared, so once the city has loaded the last look at the battle is kept.
        for (float t = 0; t < 180 && h.SceneName() == "3_BattleScene"; t += 0.5f) {
            seen.clear();
            for (HealthBar1* e : Enemies()) seen.push_back({e->gameObject->name, e->health, e->healthMax, e->ownSideHits});
            if (!h.Find("goPlayer") && !GameObject::FindWithTag("Bullet")) break;
            Frames(h, 0.5f, 30);
        }
        ASSERT_FALSE(seen.empty());
        for (const Seen& e : seen) {
            EXPECT_EQ(e.health, e.healthMax) << e.name;
            EXPECT_EQ(e.ownSideHits, 0) << e.name;
        }
    }
}

TEST(FairFightTest, ABattleReplaysFromItsSeedAndDiffersWithAnother) {
    struct Snapshot {
        Vector3 enemy, player;
        int shots = 0, health = 0;
        // All four values have to agree, so a difference in a single one is enough to tell two
        // battles apart.
        bool operator==(const Snapshot& o) const {
            return enemy == o.enemy && player == o.player && shots == o.shots && health == o.health;
        }
    };
    auto fight = [](GameHarness& h) {
        h.LoadScene("4_ArenaScene");
        Frames(h, 14, 60);
        Snapshot s;
        s.enemy = h.Find("goEnemy1")->transform->position();
        s.player = h.Find("goPlayer")->transform->position();
        s.shots = h.Find("goEnemy1")->GetComponentInChildren<EnemyShoot>()->shotsFired;
        s.health = PersistentStore::GetInt("player_ship_health");
        return s;
    };
    // The seed is given once, when the harness is made, and all the battles of one call are fought
    // in that harness. A second battle can therefore equal the first only if loading the scene
    // starts the draws over.
    auto battle = [&](uint32_t seed, int times) {
        GameHarness h(testsupport::Options().Seed(seed));
        testsupport::PlayedStore({.gomap = "goHeliopolis", .tutorialDone = true});
        PersistentStore::SetString("arena_scene", "arena_scene1v1");
        std::vector<Snapshot> out;
        for (int i = 0; i < times; ++i) out.push_back(fight(h));
        return out;
    };
    const std::vector<Snapshot> first = battle(1, 2);
    EXPECT_EQ(first[0].shots, 4);  // two salvos of two, at 5 and 11 seconds
    // The same seed, in another run or fought again in the same one: the same battle.
    EXPECT_TRUE(first[0] == battle(1, 1)[0]);
    EXPECT_TRUE(first[0] == first[1]);
    // Without this check, a battle that ignored its seed altogether would pass the two comparisons
    // above.
    EXPECT_FALSE(first[0] == battle(2, 1)[0]);
}

// The same seconds of battle at 25, 60 and 120 frames a second move and count the same.
TEST(FairFightTest, MotionsAndTimersKeepTheirPaceAtAnyFrameRate) {
    struct Motion {
        const char* what;
        // In the unit that measure returns; 0 demands equal results.
        float tolerance;
        std::function<float(GameHarness&, float fps)> measure;
    };
    const std::vector<Motion> motions = {
        {"a wreck's drift in the lane", 1.0f,
         [](GameHarness& h, float fps) {
             // The ship of this layout has speed 0 and two equal end points, so any change in x
             // comes from the wreck's drift and not from sailing.
             PersistentStore::SetString("battle_scene", "test_dir0");
             battletest::EnterWithoutOutcome(h, "3_BattleScene");
             GameObject* wreck = h.Find("goStill");
             wreck->GetComponent<HealthBar1>()->health = 0;
             const float x = wreck->transform->position().x;
             Frames(h, 4, fps);
             return wreck->transform->position().x - x;
         }},
        {"a turn held in the open sea, degrees", 1.0f,
         [](GameHarness& h, float fps) {
             PersistentStore::SetString("arena_scene", "test_duel");
             battletest::Enter(h, "4_ArenaScene");
             engine::Transform* ship = h.Find("goPlayer")->transform;
             const float yaw = ship->eulerAngles().y;
             engine::Input::QueueKey("Right", true);
             Frames(h, 2, fps);
             // No frame runs between the release and the reading, so the angle covers just the
             // held seconds.
             engine::Input::QueueKey("Right", false);
             // The signed shortest way round, so passing 360 does no harm: from 350 to 10 degrees
             // counts as 20, not -340.
             return engine::Mathf::DeltaAngle(yaw, ship->eulerAngles().y);
         }},
        {"an enemy's salvos in half a minute", 0.0f,
         [](GameHarness& h, float fps) {
             PersistentStore::SetString("arena_scene", "test_duel");
             battletest::Enter(h, "4_ArenaScene");
             h.Find("goPlayer")->GetComponent<HealthBar1>()->health = 1000000;  // the target stays
             Frames(h, 29.5f, fps);
             return static_cast<float>(h.Find("goDuel")->GetComponentInChildren<EnemyShoot>()->shotsFired);
         }},
    };
    for (const Motion& m : motions) {
        std::vector<float> at;
        // The order fixes the indices below: at[0] is 25 fps, at[1] is 60 and serves as the
        // reference, at[2] is 120.
        for (float fps : {25.0f, 60.0f, 120.0f}) {
            // Each measurement gets a new harness, so nothing carries over from the rate before.
            // It has to be the fight kit's, whose content holds the "test_dir0" and "test_duel"
            // layouts.
            auto h = fighttest::Harness();
            battletest::PlayedStore("goEgyptHeavyBoat1");
            at.push_back(m.measure(*h, fps));
        }
        // Three zeros would agree with each other, so first make sure that something moved or
        // fired at all.
        EXPECT_NE(at[1], 0.0f) << m.what;
        EXPECT_NEAR(at[0], at[1], m.tolerance) << m.what;
        EXPECT_NEAR(at[2], at[1], m.tolerance) << m.what;
    }
}
