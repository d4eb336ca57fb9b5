/*
 * Plays the return from a won battle to Heliopolis and follows the two panels that come one after
 * the other, the victory and then the new level. The store is set up as if the battle had just
 * ended, with the old score and the points still to be added, and the notice must follow from
 * their sum.
 */
#include <gtest/gtest.h>

#include "panels/PanelSwitch.h"
#include "tests/city/PanelsFixture.h"

using engine::PersistentStore;
using engine::testing::GameHarness;

// A level won in a city is told after the victory panel has been closed, with the level and what it opens.
TEST(NextLevelNoticeTest, TheNoticeWaitsForTheVictoryAndNamesWhatTheLevelOpens) {
    struct Case {
        const char* langfile;
        // The sum decides the level at 500 points each: 480 + 40 = 520 is level 1, 400 + 700 =
        // 1100 skips to level 2 and lists what both levels open, and 2400 + 100 = 2500 lands
        // exactly on level 5.
        int score, addScore;
        const char* text;
    } cases[] = {
        {"english", 480, 40, "You have reached level 1!\nNow open to you:\nCities: Memphis\nNew missions: 2"},
        {"english", 400, 700, "You have reached level 2!\nNow open to you:\nCities: Memphis, Sais\nNew missions: 4"},
        {"english", 2400, 100,
         "You have reached level 5!\nNow open to you:\nCities: Alexandria, Babylon\nRegions: Mesopotamia\n"
         "New missions: 3"},
        {"russian", 2400, 100,
         "Вы достигли уровня 5!\nТеперь вам открыты:\nГорода: Александрия, Вавилон\nЗемли: Месопотамия\n"
         "Новых заданий: 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GameHarness h;  // the game's own city, lists and tables
        // One side is a std::string, so the text is compared and not the pointers.
        testsupport::PlayedStore({.language = c.langfile == std::string("english") ? "English" : "Russian",
                                  .langfile = c.langfile, .tutorialDone = true});
        PersistentStore::SetInt("score", c.score);
        // Whole-number division gives the level before the battle: 480 / 500 is 0 and 2400 / 500
        // is 4.
        PersistentStore::SetInt("level", c.score / 500);
        PersistentStore::SetInt("add_silver", 20);
        PersistentStore::SetInt("add_score", c.addScore);
        PersistentStore::SetString("resultBattle", "win");
        PersistentStore::SetString("cityxml", "heliopolis");
        PersistentStore::SetString("gomap", "goHeliopolis");
        h.LoadScene("2_SceneCity");
        h.Step(3);
        EXPECT_TRUE(testsupport::CanvasOn(h, "CanvasWinBattle"));
        EXPECT_FALSE(testsupport::CanvasOn(h, "CanvasNextLevel"));
        ASSERT_TRUE(h.Click("CanvasWinBattle/Panel/Panel/btnClose"));
        h.Step(1);
        EXPECT_TRUE(testsupport::CanvasOn(h, "CanvasNextLevel"));
        // The map can't be dragged while the notice is open, and closing it must give the dragging
        // back.
        EXPECT_FALSE(PanelSwitch::MapDraggingOn());
        EXPECT_EQ(h.Text("CanvasNextLevel/Panel/Panel/Text"), c.text);
        ASSERT_TRUE(h.Click("CanvasNextLevel/Panel/Panel/btnClose"));
        EXPECT_TRUE(PanelSwitch::MapDraggingOn());
    }
}
