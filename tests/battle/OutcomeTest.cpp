/*
 * Plays battles to their end in a GameHarness and checks what a victory or defeat leaves in
 * PersistentStore, what the panels show and what the city credits. Store keys link the scenes:
 * Lane and Arena write the target before a battle loads, a victory writes the foe's "dead" mark
 * with pending add_silver, add_score and s_win slots, and the city start moves those into the
 * stock. Pending values therefore have to be read after the city is loaded but before it is
 * stepped further. The kill tests run the same path, stop it at successive store writes and
 * compare the totals after one more city start.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/goods.h"
#include "engine/Engine.h"
#include "panels/PanelSwitch.h"
#include "tests/battle/OutcomeFixture.h"
#include "tests/engine/ForkedRun.h"
#include "tests/support/TempDir.h"

using engine::PersistentStore;
using engine::testing::GameHarness;
using namespace outcometest;

namespace {

// The store has to be open already: the tests call this after building a GameHarness, the seed
// lambda after PersistentStore::Open. The value of "enemyGO" is itself a store key, the one a lane
// victory sets to "dead".
void Lane(const std::string& file) {
    PlayedStore();
    PersistentStore::SetString("battle_scene", file);
    PersistentStore::SetString("enemyGO", "goCityEnemy3");
}

// As with "enemyGO", the value of "nameTargetGO" becomes the key that an arena victory sets to
// "dead". The corsair tests set "corsairGO" themselves.
void Arena(const std::string& target = "goTestTarget") {
    PlayedStore();
    PersistentStore::SetString("arena_scene", "arena_test");
    PersistentStore::SetString("nameTargetGO", target);
}

// No frame passes between the two sinkings, so the battle finds both enemies gone in the same
// step. A test that needs one still afloat calls Sink itself.
void SinkAllEnemies(GameHarness& h) {
    Sink(h, "goEnemy1");
    Sink(h, "goEnemy2");
}

// Joins the three pending slots as "name:quantity " in slot order, each with a trailing space. A
// slot without a name or quantity reads ":0 ", so three emptied slots give ":0 :0 :0 ".
std::string Loot() {
    std::string s;
    for (const char* slot : {"s_win1", "s_win2", "s_win3"})
        s += PersistentStore::GetString(std::string(slot) + "_name") + ":" +
             std::to_string(PersistentStore::GetInt(std::string(slot) + "_quantity")) + " ";
    return s;
}

}  // namespace

// Silver and iron start above zero so that the checks tell adding to the stock from overwriting
// it: 5 + 120 = 125 silver and 1 + 2 + 3 = 6 iron.
TEST(OutcomeTest, ALaneVictoryReturnsToTheCityAfterItsLastSecondsWhichShowsAndCreditsItOnce) {
    GameHarness h(Fixture());
    Lane("lane_full");
    PersistentStore::SetInt("silver", 5);
    PersistentStore::SetInt("iron", 1);
    h.LoadScene("3_BattleScene");
    h.Step(2);
    Sink(h, "goEnemy1");
    h.Step();
    ASSERT_EQ(h.SceneName(), "3_BattleScene");  // one enemy still afloat
    Sink(h, "goEnemy2");
    // The last ship is seen going down for a while, nothing written yet ...
    h.Step(140);
    // Together with the steps below this brackets the ending: after the last sinking the city must
    // not appear within 140 frames, and must be there after 151.
    ASSERT_EQ(h.SceneName(), "3_BattleScene");
    EXPECT_EQ(PersistentStore::GetString("resultBattle"), "");
    // ... then the victory is written and the city loads.
    h.Step(10);
    h.Step();
    ASSERT_EQ(h.SceneName(), "2_SceneCity");
    EXPECT_EQ(PersistentStore::GetString("resultBattle"), "win");
    // The city scene is loaded here but has not credited anything yet. The next three frames do
    // that, so the pending values can only be checked at this point.
    EXPECT_EQ(PersistentStore::GetInt("add_silver"), 120);  // the later element wins
    EXPECT_EQ(PersistentStore::GetInt("add_score"), 60);
    EXPECT_EQ(Loot(), "iron:2 glass:1 iron:3 ");
    EXPECT_EQ(PersistentStore::GetString("goCityEnemy3"), "dead");

    h.Step(3);
    EXPECT_TRUE(CanvasOn(h, "CanvasWinBattle"));
    EXPECT_FALSE(CanvasOn(h, "CanvasLooseBattle"));
    EXPECT_EQ(h.Text(std::string(kWin) + "p_silver/t_quantity"), "120");
    EXPECT_EQ(h.Text(std::string(kWin) + "p_silver/t_name"), "Silver");
    // Two slots of iron are one line.
    EXPECT_EQ(h.Text(std::string(kWin) + "p_win1/t_name"), "Iron");
    EXPECT_EQ(h.Text(std::string(kWin) + "p_win1/t_quantity"), "5");
    EXPECT_EQ(h.Text(std::string(kWin) + "p_win2/t_name"), "Glass");
    // The harness finds no object for the hidden third row. The next test has to reach hidden rows
    // through Transform::Find on the canvas instead.
    EXPECT_EQ(h.Find(std::string(kWin) + "p_win3"), nullptr);
    EXPECT_EQ(PersistentStore::GetInt("silver"), 125);
    EXPECT_EQ(PersistentStore::GetInt("score"), 60);
    EXPECT_EQ(PersistentStore::GetInt("iron"), 6);
    EXPECT_EQ(PersistentStore::GetInt("glass"), 1);
    // Crediting uses up the result and the slots. That is what keeps the second city start below
    // from paying again.
    EXPECT_EQ(PersistentStore::GetString("resultBattle"), "");
    EXPECT_EQ(Loot(), ":0 :0 :0 ");

    // Closing the panel lets the map move again; a later city start shows and pays nothing.
    ASSERT_TRUE(h.Click(std::string(kWin) + "btnClose"));
    EXPECT_FALSE(CanvasOn(h, "CanvasWinBattle"));
    EXPECT_TRUE(h.Find("Main Camera")->GetComponentByTypeName("MainCameraMoving")->enabled);
    // The same store meets a fresh city scene, as when the player comes back later. Stock figures
    // that moved here would mean a reward was left pending.
    h.LoadScene("2_SceneCity");
    h.Step(5);
    EXPECT_FALSE(CanvasOn(h, "CanvasWinBattle"));
    EXPECT_EQ(PersistentStore::GetInt("silver"), 125);
    EXPECT_EQ(PersistentStore::GetInt("iron"), 6);
}

TEST(OutcomeTest, WhatTheEnemyFileGivesIsWhatTheVictoryPanelShows) {
    // One enemy file with the stock and panel it must lead to. The row checks depend on silverRow:
    // a case where it is empty skips them.
    struct Case {
        const char* file;
        int silver, score;
        const char* goods;      // stock after the city start
        const char* silverRow;  // the panel's silver text ("" when nothing filled it)
        bool rows[3];           // loot rows shown
        const char* firstRow;
    } cases[] = {
        // Silver and score, no goods: the empty slots add nothing and show no row.
        {"lane_nogoods", 50, 30, "salt 0 wine 0", "50", {false, false, false}, ""},
        // Neither silver nor score: the panel opens for the result, the goods are credited, nothing fills it.
        {"lane_zero", 0, 0, "salt 4 wine 0", "", {true, false, false}, ""},
        // One good: one row, the other two hidden with quantity 0.
        {"lane_one", 40, 10, "salt 0 wine 2", "40", {true, false, false}, "Wine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The stock is compared with exact figures, so nothing may carry over from the case
        // before.
        GameHarness h(Fixture());
        Lane(c.file);
        h.LoadScene("3_BattleScene");
        h.Step(2);
        SinkAllEnemies(h);
        PlayOutTheEnding(h);
        // These frames take in both the change of scene and the city's first frames, so the checks
        // below see credited stock rather than pending values.
        h.Step(4);
        ASSERT_EQ(h.SceneName(), "2_SceneCity");
        EXPECT_TRUE(CanvasOn(h, "CanvasWinBattle"));
        EXPECT_EQ(PersistentStore::GetInt("silver"), c.silver);
        EXPECT_EQ(PersistentStore::GetInt("score"), c.score);
        EXPECT_EQ("salt " + std::to_string(PersistentStore::GetInt("salt")) + " wine " +
                      std::to_string(PersistentStore::GetInt("wine")),
                  c.goods);
        // The "?" stands for a text that could not be found, so a missing object cannot pass for
        // an empty text.
        EXPECT_EQ(h.Text(std::string(kWin) + "p_silver/t_quantity").value_or("?"), c.silverRow);
        for (int i = 0; i < 3; ++i) {
            std::string row = "CanvasWinBattle/Panel/Panel/p_win" + std::to_string(i + 1);
            // The search starts from the canvas transform because it also returns rows that are
            // switched off, which h.Find does not.
            engine::Transform* t = h.Find("CanvasWinBattle")->transform->Find("Panel/Panel/p_win" + std::to_string(i + 1));
            ASSERT_TRUE(t);
            if (c.silverRow[0]) { EXPECT_EQ(t->gameObject->activeSelf(), c.rows[i]) << row; }
            // A hidden row must have been reset as well as switched off, or an old quantity could
            // turn up when the row is shown again.
            if (c.silverRow[0] && !c.rows[i]) {
                EXPECT_EQ(t->Find("t_quantity")->gameObject->GetComponent<engine::Text>()->text, "0") << row;
            }
        }
        if (c.firstRow[0]) { EXPECT_EQ(h.Text(std::string(kWin) + "p_win1/t_name"), c.firstRow); }
    }
}

// Unlike a lane victory, this one waits in the battle until OK is clicked. The gold is then in the
// store at once, 10 + 3 = 13, while silver, score and goods stay pending until the city starts.
TEST(OutcomeTest, AnArenaVictoryShowsTheMissionsResultAndOKPaysItsGoldOnce) {
    GameHarness h(Fixture(false));  // offline: no video offer in the way
    Arena();
    PersistentStore::SetInt("gold", 10);
    h.LoadScene("4_ArenaScene");
    h.Step(2);
    EXPECT_FALSE(CanvasOn(h, kResult));
    SinkAllEnemies(h);
    PlayOutTheEnding(h);
    h.Step(3);
    // The victory stays in the battle with the result panel open.
    ASSERT_EQ(h.SceneName(), "4_ArenaScene");
    EXPECT_TRUE(CanvasOn(h, kResult));
    EXPECT_FALSE(CanvasOn(h, kAds));
    EXPECT_EQ(h.Text(kResultText),
              "Mission accomplished! Your reward: 3 gold\n\nThe raider lies on the bottom of the sea.");
    EXPECT_EQ(PersistentStore::GetString("goTestTarget"), "dead");
    // Still pending: the silver stock gets its 200 only after the city has started.
    EXPECT_EQ(PersistentStore::GetInt("add_silver"), 200);
    EXPECT_EQ(Loot(), "stone:1 oliveoil:3 dates:1 ");
    EXPECT_EQ(PersistentStore::GetString("resultBattle"), "");  // the arena sets none

    ASSERT_TRUE(h.Click(kOK));
    EXPECT_EQ(PersistentStore::GetInt("gold"), 13);
    h.Step(3);
    ASSERT_EQ(h.SceneName(), "2_SceneCity");
    // No "resultBattle", yet the pending silver opens the victory panel.
    EXPECT_TRUE(CanvasOn(h, "CanvasWinBattle"));
    EXPECT_FALSE(CanvasOn(h, "CanvasLooseBattle"));
    EXPECT_EQ(PersistentStore::GetInt("silver"), 200);
    EXPECT_EQ(PersistentStore::GetInt("score"), 80);
    EXPECT_EQ(PersistentStore::GetInt("oliveoil"), 3);
    // The city start must leave the gold alone, as the 3 were already added by the time OK
    // returned.
    EXPECT_EQ(PersistentStore::GetInt("gold"), 13);
}

// Both outcomes have to be recorded. The victory must come first because it needs "nameTargetGO"
// to know which foe to mark, and the arena defeat removes that key.
TEST(OutcomeTest, BothSidesSinkingInOneFrameCountsTheVictoryThenTheDefeat) {
    for (const char* scene : {"3_BattleScene", "4_ArenaScene"}) {
        SCOPED_TRACE(scene);
        GameHarness h(Fixture());
        Lane("lane_one");
        // Arena runs PlayedStore again after Lane. The lane pass still expects goCityEnemy3 to be
        // marked, so that second call must leave Lane's keys in place.
        Arena();
        PersistentStore::SetString("arena_scene", "arena_test");
        h.LoadScene(scene);
        h.Step(2);
        SinkAllEnemies(h);
        // Sunk before any frame is stepped, so the battle meets both endings together.
        Sink(h, "goPlayer");
        PlayOutTheEnding(h);
        h.Step();
        // An arena victory alone would stay in the battle behind its result panel. With the player
        // sunk too, the city loads without a click.
        ASSERT_EQ(h.SceneName(), "2_SceneCity");
        EXPECT_EQ(PersistentStore::GetString("resultBattle"), "lost");
        if (std::string(scene) == "4_ArenaScene") {
            EXPECT_FALSE(PersistentStore::HasKey("nameTargetGO"));
            EXPECT_EQ(PersistentStore::GetString("goTestTarget"), "dead");
        } else {
            EXPECT_EQ(PersistentStore::GetString("goCityEnemy3"), "dead");
        }
        // Read before the next frames, because the city start moves this amount into "silver". The
        // comparison below then holds for both scenes, whatever each pays.
        int silver = PersistentStore::GetInt("add_silver");
        EXPECT_GT(silver, 0);
        h.Step(3);
        EXPECT_TRUE(CanvasOn(h, "CanvasWinBattle"));
        EXPECT_TRUE(CanvasOn(h, "CanvasLooseBattle"));
        EXPECT_EQ(PersistentStore::GetInt("silver"), silver);
    }
}

// Every pass sets the targets of all three kinds of battle, so the checks also catch a defeat that
// marks a foe belonging to another scene.
TEST(OutcomeTest, ADefeatSendsThePlayerHomeWithNothingWonAndTheTargetForgotten) {
    struct Case {
        const char* scene;
        // Arena and corsair defeats remove "nameTargetGO"; a lane defeat leaves it as it was.
        bool forgetsTarget;
    } cases[] = {{"3_BattleScene", false}, {"4_ArenaScene", true}, {"5_CorsairScene", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        GameHarness h(Fixture());
        Lane("lane_full");
        Arena();
        PersistentStore::SetString("corsairGO", "goCorsair2");
        h.LoadScene(c.scene);
        h.Step(2);
        Sink(h, "goPlayer");
        PlayOutTheEnding(h);
        h.Step();
        ASSERT_EQ(h.SceneName(), "2_SceneCity");
        // Has to be read before the city is stepped, since its first frames clear the key, as
        // checked further down.
        EXPECT_EQ(PersistentStore::GetString("resultBattle"), "lost");
        EXPECT_EQ(PersistentStore::HasKey("nameTargetGO"), !c.forgetsTarget);
        for (const char* beaten : {"goCityEnemy3", "goTestTarget", "goCorsair2"})
            EXPECT_EQ(PersistentStore::GetString(beaten), "");
        h.Step(3);
        EXPECT_TRUE(CanvasOn(h, "CanvasLooseBattle"));
        EXPECT_FALSE(CanvasOn(h, "CanvasWinBattle"));
        EXPECT_EQ(h.Text("CanvasLooseBattle/Panel/Panel/Text"), "The battle is lost. Your ship limps back to port.");
        // The map camera stands still while the panel is open, and only btnClose starts it again.
        EXPECT_FALSE(h.Find("Main Camera")->GetComponentByTypeName("MainCameraMoving")->enabled);
        EXPECT_EQ(PersistentStore::GetInt("silver"), 0);
        EXPECT_EQ(PersistentStore::GetInt("score"), 0);
        EXPECT_EQ(PersistentStore::GetString("resultBattle"), "");
        ASSERT_TRUE(h.Click("CanvasLooseBattle/Panel/Panel/btnClose"));
        EXPECT_FALSE(CanvasOn(h, "CanvasLooseBattle"));
        EXPECT_TRUE(h.Find("Main Camera")->GetComponentByTypeName("MainCameraMoving")->enabled);
    }
}

// The loot is random, so the test checks ranges over twelve seeds instead of fixed values: silver
// 10 to 19, score 20 to 119, and 1 to 9 of a good in each filled slot.
TEST(OutcomeTest, CorsairLootIsDrawnInItsRangesOnceAndKeptWhileThePanelStaysOpen) {
    // Written out by hand, so a good that corsairs may newly give has to be added here too. The
    // entries are C strings, but the search compares them with a std::string and so goes by
    // content.
    const auto& goodsKeys = {"iron", "lead", "copper", "stone", "grain", "purple", "fish", "wood", "brick", "amphore",
                             "textile", "salt", "marble", "dates", "incense", "spices", "wine", "olive", "oliveoil",
                             "grapes", "glass"};
    // Counts filled slots over all seeds. An empty slot is allowed, so without the final check the
    // test would also pass if no goods were ever drawn.
    int slotsFilled = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto options = Fixture(false);
        // The seed goes into the options before the harness is built, which makes a failing draw
        // repeatable from the number in the trace.
        options.seed = seed;
        GameHarness h(options);
        PlayedStore();
        PersistentStore::SetString("corsairGO", "goCorsair2");
        PersistentStore::SetInt("gold", 4);
        h.LoadScene("5_CorsairScene");
        h.Step(2);
        SinkAllEnemies(h);
        PlayOutTheEnding(h);
        h.Step();
        ASSERT_TRUE(CanvasOn(h, kResult));
        EXPECT_EQ(h.Text(kResultText), "The corsairs are beaten! You seize their treasure.");
        EXPECT_EQ(PersistentStore::GetString("goCorsair2"), "dead");
        int silver = PersistentStore::GetInt("add_silver"), score = PersistentStore::GetInt("add_score");
        EXPECT_GE(silver, 10);
        EXPECT_LE(silver, 19);
        EXPECT_GE(score, 20);
        EXPECT_LE(score, 119);
        for (const char* slot : {"s_win1", "s_win2", "s_win3"}) {
            std::string name = PersistentStore::GetString(std::string(slot) + "_name");
            int quantity = PersistentStore::GetInt(std::string(slot) + "_quantity");
            // A slot with no good must not carry a quantity either.
            if (name.empty()) {
                EXPECT_EQ(quantity, 0);
                continue;
            }
            ++slotsFilled;
            EXPECT_TRUE(std::find(goodsKeys.begin(), goodsKeys.end(), name) != goodsKeys.end()) << name;
            EXPECT_GE(quantity, 1);
            EXPECT_LE(quantity, 9);
        }
        // Taken while the panel is open and compared 30 frames later: a draw repeated in each
        // frame would change the loot or the silver.
        std::string loot = Loot();
        h.Step(30);
        EXPECT_EQ(Loot(), loot);
        EXPECT_EQ(PersistentStore::GetInt("add_silver"), silver);
        ASSERT_TRUE(h.Click(kOK));
        EXPECT_EQ(PersistentStore::GetInt("gold"), 5);  // a corsair pays 1 gold
    }
    EXPECT_GT(slotsFilled, 0);
}

// Loads the scenes directly, where a player would go through the pause panel, and never clicks OK.
// The store keeps the foe's "dead" mark across the restart.
TEST(OutcomeTest, RestartAndExitThroughThePauseAfterAVictoryPayOnce) {
    GameHarness h(Fixture(false));
    Arena();
    h.LoadScene("4_ArenaScene");
    h.Step(2);
    SinkAllEnemies(h);
    PlayOutTheEnding(h);
    h.Step(2);
    // Restart: the same battle again, won again; the beaten target pays nothing more.
    engine::SceneManager::LoadScene("4_ArenaScene");
    h.Step(2);
    SinkAllEnemies(h);
    PlayOutTheEnding(h);
    h.Step(2);
    // Still 200, not 400: the second victory adds nothing to the silver pending from the first.
    EXPECT_EQ(PersistentStore::GetInt("add_silver"), 200);
    // The gold is here although OK was never clicked, so the reward does not depend on that
    // button. Loading the city below must not add it again.
    EXPECT_EQ(PersistentStore::GetInt("gold"), 3);
    // Exit to the city without OK: the loot, the silver and the mission's gold all arrive once.
    engine::SceneManager::LoadScene("2_SceneCity");
    h.Step(3);
    EXPECT_EQ(PersistentStore::GetInt("silver"), 200);
    EXPECT_EQ(PersistentStore::GetInt("stone"), 1);
    EXPECT_EQ(PersistentStore::GetInt("gold"), 3);
}

// A kill at every store write point from the last enemy's sinking, through
// the result panel's OK, to the city: the victory is either still to be won
// (nothing paid, the foe alive) or, by the next city start, paid exactly once
// (gold, silver, score and loot) with the foe marked dead.
TEST(OutcomeTest, AKillAnywhereFromAnArenaOrCorsairVictoryToTheCityPaysItOnce) {
    for (const char* scene : {"4_ArenaScene", "5_CorsairScene"}) {
        SCOPED_TRACE(scene);
        const testsupport::TempDir temp("galleys_outcome_kill");
        std::string dir = temp.str();
        std::string store = dir + "/prefs.sqlite";
        // Battle and city runs share the store file, so what one run wrote before it was killed is
        // what the next one finds. The seed stays as Fixture sets it, because the corsair's random
        // loot must come out the same in each run to be compared with `paid`.
        auto options = [&] {
            auto o = Fixture(false);
            o.storePath = store;
            return o;
        };
        // Brings the file back to the same start for each run: 7 gold, no silver or score, foe
        // alive. It closes the store again because the run opens the file itself through
        // storePath.
        auto seed = [&] {
            PersistentStore::Open(store);
            PersistentStore::DeleteAll();
            Arena();
            PersistentStore::SetString("corsairGO", "goCorsair2");
            PersistentStore::SetInt("gold", 7);
            PersistentStore::Close();
        };
        // The whole path that can be interrupted. It checks nothing itself; the outcome is read
        // from the store by totals afterwards.
        auto battle = [&] {
            GameHarness h(options());
            h.LoadScene(scene);
            h.Step(2);
            SinkAllEnemies(h);
            PlayOutTheEnding(h);
            h.Step(2);
            h.Click(kOK);
            h.Step(3);  // the city's start and first frames
        };
        // The player's next start after a kill: no battle, only the city picking up what is still
        // pending.
        auto city = [&] {
            GameHarness h(options());
            h.LoadScene("2_SceneCity");
            h.Step(3);
        };
        const std::string foe = std::string(scene) == "4_ArenaScene" ? "goTestTarget" : "goCorsair2";
        // Sums up the stock in one string: gold, silver, score, each good held, then the foe's
        // mark. An unpaid store gives "7 0 0 "; a paid arena victory starts with "10 200 80 " and
        // ends in "dead".
        auto totals = [&] {
            PersistentStore::Open(store);
            std::string s = std::to_string(PersistentStore::GetInt("gold")) + " " +
                            std::to_string(PersistentStore::GetInt("silver")) + " " +
                            std::to_string(PersistentStore::GetInt("score")) + " ";
            for (const char* g : goods::Keys())
                if (int n = PersistentStore::GetInt(g)) s += std::string(g) + ":" + std::to_string(n) + " ";
            s += PersistentStore::GetString(foe);
            PersistentStore::Close();
            return s;
        };
        long points = 0;
        seed();
        // Point 0 means no kill. This run counts the write points, and its totals become the
        // reference for all the killed runs.
        ASSERT_EQ(forked::Run(dir, 0, battle, &points), forked::Ending::Finished);
        const std::string paid = totals();
        ASSERT_NE(paid.find("dead"), std::string::npos) << paid;
        // With position 0, rfind matches only at the start of the string, so this is a prefix
        // test. It makes sure the reference holds a real payment, or the loop below would prove
        // nothing.
        ASSERT_EQ(paid.rfind("7 0 0 ", 0), std::string::npos) << paid;
        for (long n = 1; n <= points; ++n) {
            SCOPED_TRACE("killed at write point " + std::to_string(n) + " of " + std::to_string(points));
            // Without a fresh start, rewards left by the previous kill would mix into this one.
            seed();
            EXPECT_EQ(forked::Run(dir, n, battle), forked::Ending::Killed);
            std::string after = totals();
            // The foe's mark decides which promise applies. Without it the victory does not count
            // yet, so no part of the reward may be in the stock.
            if (after.find("dead") == std::string::npos) {
                EXPECT_EQ(after, "7 0 0 ");
                continue;
            }
            // One city start must bring any marked state up to the full reward. If the kill came
            // after the payment, it must add nothing.
            ASSERT_EQ(forked::Run(dir, 0, city), forked::Ending::Finished);
            EXPECT_EQ(totals(), paid);
        }
    }
}

// The lane counterpart of the test above. There is no result panel or OK here, so the battle leads
// to the city by itself.
TEST(OutcomeTest, AKillAnywhereBetweenTheLastShotAndTheCityPaysTheVictoryOnce) {
    const testsupport::TempDir temp("galleys_outcome");
    std::string dir = temp.str();
    std::string store = dir + "/prefs.sqlite";
    // Nothing is set besides the lane's own keys, so silver, score, iron and glass start at 0 and
    // the totals are exactly the reward.
    auto seed = [&] {
        PersistentStore::Open(store);
        PersistentStore::DeleteAll();
        Lane("lane_full");
        PersistentStore::Close();
    };
    auto battle = [&] {
        auto options = Fixture();
        options.storePath = store;
        GameHarness h(options);
        h.LoadScene("3_BattleScene");
        h.Step(2);
        SinkAllEnemies(h);
        PlayOutTheEnding(h);
        h.Step(4);  // the victory, then the city's start and first frame
    };
    auto city = [&] {
        auto options = Fixture();
        options.storePath = store;
        GameHarness h(options);
        h.LoadScene("2_SceneCity");
        h.Step(3);
    };
    // Silver, score, iron, glass and the foe's mark, in that order. For lane_full that is 120, 60,
    // 2 + 3 = 5 iron, 1 glass and "dead".
    auto totals = [&] {
        PersistentStore::Open(store);
        std::string s = std::to_string(PersistentStore::GetInt("silver")) + " " +
                        std::to_string(PersistentStore::GetInt("score")) + " " +
                        std::to_string(PersistentStore::GetInt("iron")) + " " +
                        std::to_string(PersistentStore::GetInt("glass")) + " " + PersistentStore::GetString("goCityEnemy3");
        PersistentStore::Close();
        return s;
    };
    long points = 0;
    seed();
    ASSERT_EQ(forked::Run(dir, 0, battle, &points), forked::Ending::Finished);
    ASSERT_EQ(totals(), "120 60 5 1 dead");
    for (long n = 1; n <= points; ++n) {
        SCOPED_TRACE("killed at write point " + std::to_string(n));
        seed();
        EXPECT_EQ(forked::Run(dir, n, battle), forked::Ending::Killed);
        std::string after = totals();
        // Either the battle is still to be won, or its rewards are paid in full at the next city start.
        if (after.find("dead") == std::string::npos) {
            // The trailing space stays because the foe's mark after it is empty.
            EXPECT_EQ(after, "0 0 0 0 ");
            continue;
        }
        ASSERT_EQ(forked::Run(dir, 0, city), forked::Ending::Finished);
        EXPECT_EQ(totals(), "120 60 5 1 dead");
    }
}

// No battle is played: 40 pending points alone open the victory panel, and 480 + 40 = 520 is
// enough to reach level 1.
TEST(OutcomeTest, ALevelReachedInTheCityShowsTheNextLevelPanelUntilClosed) {
    GameHarness h(Fixture());
    PlayedStore();
    PersistentStore::SetInt("score", 480);
    PersistentStore::SetInt("add_score", 40);
    h.LoadScene("2_SceneCity");
    h.Step(3);
    EXPECT_EQ(PersistentStore::GetInt("level"), 1);
    // The notice waits behind the victory panel.
    ASSERT_TRUE(CanvasOn(h, "CanvasWinBattle"));
    EXPECT_FALSE(CanvasOn(h, "CanvasNextLevel"));
    ASSERT_TRUE(h.Click(std::string(kWin) + "btnClose"));
    // The notice appears in the frame after the victory panel closes, not in the click itself.
    h.Step(1);
    ASSERT_TRUE(CanvasOn(h, "CanvasNextLevel"));
    EXPECT_FALSE(PanelSwitch::MapDraggingOn());
    // This fixture has no city list: the notice keeps its general words.
    EXPECT_EQ(h.Text("CanvasNextLevel/Panel/Panel/Text"), "You have reached a new level! New cities and missions await you.");
    ASSERT_TRUE(h.Click("CanvasNextLevel/Panel/Panel/btnClose"));
    EXPECT_FALSE(CanvasOn(h, "CanvasNextLevel"));
}
