/*
 * Clicks through the overlay's menu in the small map and city scenes and checks that an open panel
 * locks map dragging and that closing it gives the map back. Tables of button, panel and close
 * paths drive the common cases, so one loop body serves both scenes. Separate tests cover what is
 * particular to one scene: the tutorial and settings on the map, and the way back from a city.
 * State is read through the panel's canvas, the dragging flag and the active scene name.
 */
#include <gtest/gtest.h>

#include "city/CanvasUI.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "tests/city/CityMenuFixture.h"
#include "tests/support/HarnessFixture.h"

using citytest::CanvasOn;
using citytest::MenuFixture;
using engine::PersistentStore;
using engine::testing::GameHarness;

namespace {

const std::string kRight = "CanvasUI/ScrollViewRight/Viewport/Content/";
const std::string kLeft = "CanvasUI/ScrollViewLeft/Viewport/Content/";
const std::string kBack = "CanvasUI/ScrollViewUp/ContentCenter/p_back/btnBack";

// The button stays empty for panels that are shown from code rather than from the menu; their test
// uses only the other two paths.
struct Row {
    std::string button, panel, close;
};
const Row kPlayerData{kRight + "ImagePrefab1/btnPlayerData", "CanvasPlayerData", "CanvasPlayerData/Panel/Panel/btnClose"};
const Row kShipyard{kRight + "ImagePrefab2/btnShipyard", "CanvasShipyard", "CanvasShipyard/Panel/Panel/btnClose"};
const Row kGoods{kRight + "ImagePrefab3/btnGoods", "CanvasGoods", "CanvasGoods/Panel/Panel/btnClose"};
const Row kGlobalMap{kLeft + "ImagePrefab1/btnGlobalMap", "CanvasGlobalMap", "CanvasGlobalMap/btnClose"};
const Row kMission{kLeft + "ImagePrefab2/btnMission", "CanvasMission", "CanvasMission/Panel/Panel/btnClose"};
const Row kSettings{kLeft + "ImagePrefab3/btnSystemSettings", "CanvasSystemSettings",
                    "CanvasSystemSettings/Panel/Panel/btnClose"};
const Row kMoney{kLeft + "ImagePrefab4/btnMoney", "CanvasMoney", "CanvasMoney/Panel/Panel/btnClose"};

// What a component of the city saw in its first LateUpdate; kept outside the
// probe, which goes with its scene.
struct FrameSeen {
    // Dragging starts as true, the opposite of what the test expects, so a false can only come
    // from a probe that ran.
    bool seen = false, draggingOn = true;
    std::string scene;
};
FrameSeen g_seen;

class FrameProbe : public engine::Component {
public:
    void LateUpdate() override {
        // Only the first frame is kept. A later one, perhaps in another scene, would overwrite
        // what the click's own frame looked like.
        if (g_seen.seen) return;
        g_seen = {true, PanelSwitch::MapDraggingOn(), engine::SceneManager::ActiveSceneName()};
    }
};

// Shows the panels directly, without a click, so a test can start from a state the menu would not
// leave behind. The panels must exist in the loaded scene.
void ShowAll(GameHarness& h, std::initializer_list<const char*> panels) {
    for (const char* p : panels) PanelSwitch::Show(h.Find(p), true);
}

}  // namespace

TEST(CityMenuTest, EveryMenuButtonOpensItsPanelAndLocksTheMapUntilClosed) {
    const std::pair<const char*, std::vector<Row>> scenes[] = {
        // Closing the settings loads the map again, so they come last.
        {"1_StrategicMap", {kPlayerData, kShipyard, kGoods, kGlobalMap, kMission, kMoney, kSettings}},
        {"2_SceneCity", {kPlayerData, kShipyard, kGoods, kGlobalMap, kMission, kMoney}},
    };
    for (const auto& [scene, rows] : scenes) {
        GameHarness h(MenuFixture());
        h.LoadScene(scene);
        h.Step();
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(scene) + " " + r.panel);
            // Each row needs the map unlocked by the row before. The ASSERT stops at the first
            // panel that did not give it back, rather than failing all later rows.
            ASSERT_TRUE(PanelSwitch::MapDraggingOn());
            EXPECT_FALSE(CanvasOn(h, r.panel));
            ASSERT_TRUE(h.Click(r.button));
            EXPECT_TRUE(CanvasOn(h, r.panel));
            EXPECT_FALSE(PanelSwitch::MapDraggingOn());
            ASSERT_TRUE(h.Click(r.close));
            EXPECT_FALSE(CanvasOn(h, r.panel));
            EXPECT_TRUE(PanelSwitch::MapDraggingOn());
        }
    }
}

TEST(CityMenuTest, PanelsOpenedByOthersCloseTheSameWay) {
    const std::pair<const char*, std::vector<Row>> scenes[] = {
        {"1_StrategicMap", {{"", "CanvasLanguage", "CanvasLanguage/Panel/Panel/btnClose"}}},
        {"2_SceneCity",
         {{"", "CanvasWinBattle", "CanvasWinBattle/Panel/Panel/btnClose"},
          {"", "CanvasNextLevel", "CanvasNextLevel/Panel/Panel/btnClose"}}},
    };
    for (const auto& [scene, rows] : scenes) {
        GameHarness h(MenuFixture());
        h.LoadScene(scene);
        h.Step();
        for (const Row& r : rows) {
            SCOPED_TRACE(r.panel);
            // No menu button locked the map here, so the lock is set by hand. Without it the last
            // check would pass even if closing did nothing.
            PanelSwitch::SetMapDragging(false);
            PanelSwitch::Show(h.Find(r.panel), true);
            ASSERT_TRUE(h.Click(r.close));
            EXPECT_FALSE(CanvasOn(h, r.panel));
            EXPECT_TRUE(PanelSwitch::MapDraggingOn());
        }
    }
}

TEST(CityMenuTest, StartHidesTheMenuPanels) {
    {
        GameHarness h(MenuFixture());
        h.LoadScene("1_StrategicMap");
        ShowAll(h, {"CanvasPlayerData", "CanvasShipyard", "CanvasGoods", "CanvasGlobalMap", "CanvasMission",
                    "CanvasSystemSettings", "CanvasMoney"});
        // The overlay itself is hidden too, to show that its start turns it on as well as turning
        // the panels off.
        PanelSwitch::Show(h.Find("CanvasUI"), false);
        h.Step();
        EXPECT_TRUE(CanvasOn(h, "CanvasUI"));
        for (const char* p : {"CanvasPlayerData", "CanvasShipyard", "CanvasGoods", "CanvasGlobalMap", "CanvasMission",
                              "CanvasSystemSettings", "CanvasMoney"})
            EXPECT_FALSE(CanvasOn(h, p)) << p;
    }
    {
        // In a city the region picker keeps the state the scene gives it.
        GameHarness h(MenuFixture());
        h.LoadScene("2_SceneCity");
        ShowAll(h, {"CanvasPlayerData", "CanvasGlobalMap"});
        h.Step();
        EXPECT_FALSE(CanvasOn(h, "CanvasPlayerData"));
        EXPECT_TRUE(CanvasOn(h, "CanvasGlobalMap"));
    }
}

TEST(CityMenuTest, MapOnlyAndCityOnlyButtonsDoNothingElsewhere) {
    {
        GameHarness h(MenuFixture());
        // The tutorial key is set to 1 so that a restart, which writes 0, would be noticed below.
        PersistentStore::SetInt("ipirates_tutorial1", 1);
        h.LoadScene("2_SceneCity");
        h.Step();
        engine::LogCapture log;
        EXPECT_FALSE(h.Click(kSettings.button));
        EXPECT_FALSE(h.Click(kLeft + "ImagePrefab5/btnTutorial"));
        EXPECT_EQ(PersistentStore::GetInt("ipirates_tutorial1"), 1);
        EXPECT_TRUE(PanelSwitch::MapDraggingOn());
        EXPECT_EQ(h.SceneName(), "2_SceneCity");
    }
    {
        GameHarness h(MenuFixture());
        h.LoadScene("1_StrategicMap");
        h.Step();
        // The capture begins after the first load, so a count of 0 means that the click did not
        // load the map again. The scene name alone would not tell, as it would stay the same.
        engine::LogCapture log;
        EXPECT_FALSE(h.Click(kBack));
        h.Step();
        EXPECT_EQ(h.SceneName(), "1_StrategicMap");
        EXPECT_EQ(log.Count("scene loaded"), 0);
        EXPECT_TRUE(PanelSwitch::MapDraggingOn());
    }
}

TEST(CityMenuTest, TutorialButtonRestartsTheTutorial) {
    GameHarness h(MenuFixture());
    testsupport::TutorialDone();
    h.LoadScene("1_StrategicMap");
    h.Step();
    ASSERT_TRUE(h.Click(kLeft + "ImagePrefab5/btnTutorial"));
    for (const char* k : testsupport::kTutorialKeys) {
        // A key that is missing could also read as 0, so the test asks for its presence as well:
        // the restart has to write each key.
        EXPECT_TRUE(PersistentStore::HasKey(k)) << k;
        EXPECT_EQ(PersistentStore::GetInt(k), 0) << k;
    }
    EXPECT_TRUE(CanvasOn(h, "CanvasTutorial1/CanvasBegin"));
    EXPECT_FALSE(PanelSwitch::MapDraggingOn());
}

TEST(CityMenuTest, BackButtonLocksTheMapThenLoadsTheStrategicMapAfterTheFrame) {
    GameHarness h(MenuFixture());
    h.LoadScene("2_SceneCity");
    h.Step();
    // The record is global and outlives its scene, so it is emptied before use.
    g_seen = {};
    // Added after the first frame, so that the probe's first LateUpdate belongs to the frame of
    // the click.
    h.Find("CanvasUI")->AddComponent<FrameProbe>();
    engine::LogCapture log;
    ASSERT_TRUE(h.Click(kBack));
    // The frame of the click still ran in the city, with the map already locked.
    EXPECT_TRUE(g_seen.seen);
    EXPECT_FALSE(g_seen.draggingOn);
    EXPECT_EQ(g_seen.scene, "2_SceneCity");
    // Click has run its frame by the time it returns, and the scene change put off to the end of
    // that frame is already done. No further Step is needed.
    EXPECT_EQ(h.SceneName(), "1_StrategicMap");
    EXPECT_TRUE(log.Contains("scene loaded: 1_StrategicMap"));
}
