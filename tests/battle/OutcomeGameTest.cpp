#include <gtest/gtest.h>

#include "battle/HealthBar1.h"
#include "engine/ui/Canvas.h"
#include "tests/battle/BattleTestKit.h"
#include "tests/support/HarnessFixture.h"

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
    PersistentStore::SetInt("gold", 5);
    PersistentStore::SetInt("silver", 10);
    PersistentStore::SetInt("stone", 2);
    Enter(*h, "4_ArenaScene");
    ASSERT_TRUE(h->Find("goEnemy1"));
    EXPECT_FALSE(CanvasOn(*h, "CanvasMissionResult"));

    h->Find("goEnemy1")->GetComponent<HealthBar1>()->health = 0;
    PlayOutTheEnding(*h);
    h->Step(2);
    ASSERT_EQ(h->SceneName(), "4_ArenaScene");
    ASSERT_TRUE(CanvasOn(*h, "CanvasMissionResult"));
    EXPECT_FALSE(CanvasOn(*h, "CanvasMissionResult/CanvasAds"));
    EXPECT_EQ(h->Text("CanvasMissionResult/Panel/Panel/PanelMsg/Text"),
              "Mission accomplished! Your reward: 50 gold\n\nThe smuggler's boat lies on the bottom of the Nile. "
              "The priests of Ra bless your sails and pay the promised gold.");

    ASSERT_TRUE(h->Click("CanvasMissionResult/Panel/Panel/btnOK"));
    EXPECT_EQ(PersistentStore::GetInt("gold"), 55);
    h->Step(3);
    ASSERT_EQ(h->SceneName(), "2_SceneCity");
    EXPECT_TRUE(CanvasOn(*h, "CanvasWinBattle"));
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
    h->Step(30);
    EXPECT_EQ(PersistentStore::GetInt("silver"), 210);
    EXPECT_EQ(PersistentStore::GetInt("stone"), 3);
    EXPECT_EQ(PersistentStore::GetInt("gold"), 55);
}

// Restart and exit through the pause panel after a victory: the spoils are set
// again, never added up, and arrive once; leaving without OK pays no mission gold.
TEST(OutcomeGameTest, RestartAndExitThroughThePausePanelCreditTheVictoryOnce) {
    auto h = Harness(true);
    PlayedStore();
    testsupport::TutorialDone();
    PersistentStore::SetString("cityxml", "heliopolis");
    PersistentStore::SetString("nameTargetGO", "goMission0Target1");
    PersistentStore::SetString("arena_scene", "arena_scene1v1");
    PersistentStore::SetInt("adtimes", 2);
    PersistentStore::SetString("adTime", engine::DateTime::Now().AddHours(3).ToString());
    for (const char* button : {"btnRestart", "btnExit"}) {
        SCOPED_TRACE(button);
        Enter(*h, "4_ArenaScene");
        h->Find("goEnemy1")->GetComponent<HealthBar1>()->health = 0;
        PlayOutTheEnding(*h);
        h->Step(2);
        ASSERT_TRUE(CanvasOn(*h, "CanvasMissionResult"));
        ASSERT_TRUE(h->Click(kBtnStop));
        ASSERT_TRUE(h->Click(std::string(kPause) + "/pPause/" + button));
        h->Step(2);
        EXPECT_EQ(PersistentStore::GetInt("add_silver"), std::string(button) == "btnExit" ? 0 : 200);
    }
    ASSERT_EQ(h->SceneName(), "2_SceneCity");
    h->Step(3);
    EXPECT_TRUE(CanvasOn(*h, "CanvasWinBattle"));
    EXPECT_EQ(PersistentStore::GetInt("silver"), 200);
    EXPECT_EQ(PersistentStore::GetInt("stone"), 1);
    EXPECT_EQ(PersistentStore::GetInt("gold"), 0);
}
