/*
 * Wins arena and corsair battles and follows the reward from the victory to the city. The
 * persistent store is the thread through it all: a test writes the foe, the battle and the
 * starting goods before it enters the scene, then sinks the enemies by setting their health to 0
 * and lets the ending play out. The victory pays the gold and marks the foe "dead" at once, while
 * silver, score and loot wait under their own keys until a city start credits and clears them. The
 * tests check that this happens once, whichever way the player leaves and even if the foe is
 * fought again.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "battle/HealthBar1.h"
#include "engine/ui/Canvas.h"
#include "tests/battle/BattleTestKit.h"
#include "tests/support/HarnessFixture.h"
#include "tests/support/TempDir.h"

using engine::PersistentStore;
using namespace battletest;
using testsupport::CanvasOn;

// The game's own arena battle for the first mission, won; the mission pays 50 gold.
TEST(OutcomeGameTest, AnArenaBattleWonPaysTheMissionAndTheCityCreditsTheSpoilsOnce) {
    auto h = Harness(true);
    PlayedStore();
    testsupport::TutorialDone();
    PersistentStore::SetString("cityxml", "heliopolis");
    PersistentStore::SetString("nameTargetGO", "goMission0Target1");
    PersistentStore::SetString("arena_scene", "arena_scene1v1");
    PersistentStore::SetInt("adtimes", 2);  // no video offer: the allowance is used up
    PersistentStore::SetString("adTime", engine::DateTime::Now().AddHours(3).ToString());
    // The starting amounts are not zero, so adding can be told from overwriting: gold goes from 5
    // to 55, silver from 10 to 210 and stone from 2 to 3.
    PersistentStore::SetInt("gold", 5);
    PersistentStore::SetInt("silver", 10);
    PersistentStore::SetInt("stone", 2);
    Enter(*h, "4_ArenaScene");
    ASSERT_TRUE(h->Find("goEnemy1"));
    EXPECT_FALSE(CanvasOn(*h, "CanvasMissionResult"));

    h->Find("goEnemy1")->GetComponent<HealthBar1>()->health = 0;
    PlayOutTheEnding(*h);
    h->Step(2);
    // The victory opens its panel over the battle; the scene changes only when the player leaves.
    ASSERT_EQ(h->SceneName(), "4_ArenaScene");
    ASSERT_TRUE(CanvasOn(*h, "CanvasMissionResult"));
    EXPECT_FALSE(CanvasOn(*h, "CanvasMissionResult/CanvasAds"));
    EXPECT_EQ(h->Text("CanvasMissionResult/Panel/Panel/PanelMsg/Text"),
              "Mission accomplished! Your reward: 50 gold\n\nThe smuggler's boat lies on the bottom of the Nile. "
              "The priests of Ra bless your sails and pay the promised gold.");

    EXPECT_EQ(PersistentStore::GetInt("gold"), 55);  // paid with the victory
    ASSERT_TRUE(h->Click("CanvasMissionResult/Panel/Panel/btnOK"));
    // Read before the next frame, so a second payment made by the click itself would show here.
    EXPECT_EQ(PersistentStore::GetInt("gold"), 55);
    h->Step(3);
    ASSERT_EQ(h->SceneName(), "2_SceneCity");
    EXPECT_TRUE(CanvasOn(*h, "CanvasWinBattle"));
    // The panel shows what the battle won, 200, and not the new balance of 210.
    EXPECT_EQ(h->Text("CanvasWinBattle/Panel/Panel/p_silver/t_quantity"), "200");
    EXPECT_EQ(h->Text("CanvasWinBattle/Panel/Panel/p_win1/t_name"), "Stone");
    EXPECT_EQ(h->Text("CanvasWinBattle/Panel/Panel/p_win2/t_quantity"), "3");
    EXPECT_EQ(PersistentStore::GetInt("silver"), 210);
    EXPECT_EQ(PersistentStore::GetInt("score"), 80);
    EXPECT_EQ(PersistentStore::GetInt("stone"), 3);
    EXPECT_EQ(PersistentStore::GetInt("oliveoil"), 3);
    EXPECT_EQ(PersistentStore::GetInt("dates"), 1);
    EXPECT_EQ(PersistentStore::GetString("goMission0Target1"), "dead");
    EXPECT_FALSE(h->Find("goMission0Target1"));  // no longer on the city's waters
    // Half a minute is not needed: 30 more frames in the city are enough for a credit repeated
    // every frame to show, as silver 410 or more.
    h->Step(30);
    EXPECT_EQ(PersistentStore::GetInt("silver"), 210);
    EXPECT_EQ(PersistentStore::GetInt("stone"), 3);
    EXPECT_EQ(PersistentStore::GetInt("gold"), 55);
}

// Every way out of a won arena or corsair battle: the victory itself paid the
// gold and left the silver, score and loot pending together with the "dead"
// mark, so whichever way the player leaves (OK, the close button, the pause
// panel's exit, Escape and then quitting, or quitting with the panel open),
// the next city start has everything paid exactly once.
TEST(OutcomeGameTest, EveryWayOutOfAWonBattlePaysItOnce) {
    // The names also steer the test: each is compared in the branches below, and those containing
    // "quit" are expected to end in the battle scene.
    const char* ways[] = {"OK", "X", "pause exit", "Escape, then quit", "quit"};
    struct Battle {
        const char* scene;
        const char* foe;
        int gold;
    } battles[] = {{"4_ArenaScene", "goMission0Target1", 50}, {"5_CorsairScene", "goTestCorsair", 1}};
    for (const Battle& b : battles)
        for (const std::string way : ways) {
            SCOPED_TRACE(std::string(b.scene) + ", " + way);
            const testsupport::TempDir temp("galleys_ways_out");
            // Each pairing of battle and way has its own store file, so no "dead" mark or reward
            // leaks from one case into the next.
            const std::string store = temp.str() + "/prefs.sqlite";
            // Declared outside the inner block because the expected sums are needed after the
            // first harness is gone.
            int silver = 0, score = 0;
            // Expected totals by name, beginning with the 2 stone the player owns; a slot with 1
            // stone raises the entry to 3.
            std::map<std::string, int> goods = {{"stone", 2}};
            {
                // This harness lives only to the end of the block. Its destruction plays the part
                // of quitting, and the store file alone carries over to the next start.
                engine::testing::GameHarness h(testsupport::Options().Store(store));
                PlayedStore();
                testsupport::TutorialDone();
                PersistentStore::SetString("cityxml", "heliopolis");
                // The foe is written under both keys, so the same set-up serves the arena and the
                // corsair scene.
                PersistentStore::SetString("nameTargetGO", b.foe);
                PersistentStore::SetString("corsairGO", b.foe);
                PersistentStore::SetString("arena_scene", "arena_scene1v1");
                PersistentStore::SetInt("adtimes", 2);  // no video in the way
                PersistentStore::SetString("adTime", engine::DateTime::Now().AddHours(3).ToString());
                PersistentStore::SetInt("gold", 5);
                PersistentStore::SetInt("silver", 10);
                PersistentStore::SetInt("stone", 2);
                Enter(h, b.scene);
                // Every tagged enemy is sunk, since the battle is won only when none is left and
                // the corsair scene names its ships differently from the arena.
                for (engine::GameObject* enemy : engine::GameObject::FindGameObjectsWithTag("Enemy"))
                    enemy->GetComponent<HealthBar1>()->health = 0;
                PlayOutTheEnding(h);
                h.Step(2);
                ASSERT_EQ(h.SceneName(), b.scene);
                ASSERT_TRUE(CanvasOn(h, "CanvasMissionResult"));
                // What the victory left pending (the corsair's is drawn at random).
                silver = PersistentStore::GetInt("add_silver");
                score = PersistentStore::GetInt("add_score");
                // With nothing pending, the later check of 10 + silver would hold even if the city
                // credited nothing.
                ASSERT_GT(silver, 0);
                // A slot may be empty and is then skipped. Adding with += keeps the total right
                // when two slots hold the same goods.
                for (const char* slot : {"s_win1", "s_win2", "s_win3"}) {
                    std::string name = PersistentStore::GetString(std::string(slot) + "_name");
                    if (!name.empty()) goods[name] += PersistentStore::GetInt(std::string(slot) + "_quantity");
                }
                EXPECT_EQ(PersistentStore::GetInt("gold"), 5 + b.gold);
                EXPECT_EQ(PersistentStore::GetString(b.foe), "dead");
                // Plain "quit" matches none of these branches: the panel stays open and the
                // harness simply ends.
                if (way == "OK") { ASSERT_TRUE(h.Click("CanvasMissionResult/Panel/Panel/btnOK")); }
                if (way == "X") { ASSERT_TRUE(h.Click("CanvasMissionResult/Panel/Panel/btnClose")); }
                if (way == "pause exit") {
                    ASSERT_TRUE(h.Click(kBtnStop));
                    ASSERT_TRUE(h.Click(std::string(kPause) + "/pPause/btnExit"));
                }
                if (way == "Escape, then quit") h.Key("Escape");
                h.Step(3);
                // find returns npos for "OK", "X" and "pause exit", which must have reached the
                // city. The two ways with "quit" must still be in the battle, so their silver and
                // loot are not credited yet.
                EXPECT_EQ(h.SceneName(), way.find("quit") == std::string::npos ? "2_SceneCity" : b.scene);
            }
            // The next start, in the city (a second one for those who went there already).
            engine::testing::GameHarness h(testsupport::Options().Store(store));
            h.LoadScene("2_SceneCity");
            h.Step(30);
            EXPECT_EQ(PersistentStore::GetInt("gold"), 5 + b.gold);
            // For those who reached the city before, this is the second start, and the sum must be
            // the same. With 200 silver won, both give 210, while a second credit would give 410.
            EXPECT_EQ(PersistentStore::GetInt("silver"), 10 + silver);
            EXPECT_EQ(PersistentStore::GetInt("score"), score);
            for (const auto& [name, count] : goods) EXPECT_EQ(PersistentStore::GetInt(name), count) << name;
            // Cleared pending keys are what keeps a further city start from paying again.
            EXPECT_EQ(PersistentStore::GetInt("add_silver"), 0);
            EXPECT_EQ(PersistentStore::GetString("s_win1_name"), "");
            EXPECT_EQ(PersistentStore::GetString(b.foe), "dead");
        }
}

// Fighting a beaten foe again (the pause panel's restart after a victory) is
// practice: the first victory's rewards stay as they were, nothing is added.
TEST(OutcomeGameTest, ABattleRestartedAfterItsVictoryPaysNothingMore) {
    auto h = Harness(true);
    PlayedStore();
    testsupport::TutorialDone();
    PersistentStore::SetString("cityxml", "heliopolis");
    PersistentStore::SetString("nameTargetGO", "goMission0Target1");
    PersistentStore::SetString("arena_scene", "arena_scene1v1");
    PersistentStore::SetInt("adtimes", 2);
    PersistentStore::SetString("adTime", engine::DateTime::Now().AddHours(3).ToString());
    // Two fights in one store: the first pass wins and restarts from the pause panel, the second
    // wins again and leaves for the city.
    for (const char* button : {"btnRestart", "btnExit"}) {
        SCOPED_TRACE(button);
        Enter(*h, "4_ArenaScene");
        h->Find("goEnemy1")->GetComponent<HealthBar1>()->health = 0;
        PlayOutTheEnding(*h);
        h->Step(2);
        ASSERT_TRUE(CanvasOn(*h, "CanvasMissionResult"));
        // The same figures are expected in both passes: a second reward would show here as 400
        // silver pending and 100 gold.
        EXPECT_EQ(PersistentStore::GetInt("add_silver"), 200);
        EXPECT_EQ(PersistentStore::GetInt("gold"), 50);
        if (std::string(button) == "btnExit") {  // the second fight
            EXPECT_EQ(h->Text("CanvasMissionResult/Panel/Panel/PanelMsg/Text"),
                      "Victory! This foe was beaten before: a practice battle wins no new reward.");
        }
        // The pause panel has to be opened first, since its buttons are what the next click looks
        // for. It must open even with the result panel showing.
        ASSERT_TRUE(h->Click(kBtnStop));
        ASSERT_TRUE(h->Click(std::string(kPause) + "/pPause/" + button));
        h->Step(2);
    }
    ASSERT_EQ(h->SceneName(), "2_SceneCity");
    h->Step(3);
    EXPECT_TRUE(CanvasOn(*h, "CanvasWinBattle"));
    // One victory's worth, credited after two fights. Stone is 1 here, not 3, because this test
    // gives the player none beforehand.
    EXPECT_EQ(PersistentStore::GetInt("silver"), 200);
    EXPECT_EQ(PersistentStore::GetInt("stone"), 1);
    EXPECT_EQ(PersistentStore::GetInt("gold"), 50);
}
