/*
 * Drives the menu in the full map and city scenes as a player would, by clicks, keys and drags,
 * and checks that the map can be dragged again once nothing covers it. Tests that need a store
 * past the first start prepare it after building the harness and before loading the scene; one
 * test leaves the store fresh on purpose. Two further tests measure rectangles and texts, to keep
 * panels off the status bar and amounts inside their boxes at several screen sizes. Buttons are
 * reached through one shared table of paths, often by index.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"
#include "engine/store/PersistentStore.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "panels/PanelSwitch.h"
#include "tests/support/HarnessFixture.h"

using engine::PersistentStore;
using engine::testing::GameHarness;

namespace {

// A store past its first start, so the game's scenes run their usual course.
void PlayedStore() { testsupport::PlayedStore({.tutorialDone = true}); }

// The tests pick entries by position, for example 2 for goods, 3 for the region picker and 7 for
// the tutorial, so a new path belongs at the end. Both map scenes must carry each of these
// buttons.
const char* const kButtons[] = {
    "CanvasUI/ScrollViewRight/Viewport/Content/ImagePrefab1/btnPlayerData",
    "CanvasUI/ScrollViewRight/Viewport/Content/ImagePrefab2/btnShipyard",
    "CanvasUI/ScrollViewRight/Viewport/Content/ImagePrefab3/btnGoods",
    "CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab1/btnGlobalMap",
    "CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab2/btnMission",
    "CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab3/btnSystemSettings",
    "CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab4/btnMoney",
    "CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab5/btnTutorial",
    "CanvasUI/ScrollViewUp/ContentCenter/p_back/btnBack",
};

// Returns the position by value, so a copy taken before a drag can be compared with the one after
// it.
engine::Vector3 CameraAt(GameHarness& h) { return h.Find("Main Camera")->transform->position(); }

}  // namespace

// Every menu button that does something in a scene, and what closes what it opened.
TEST(CityMenuSceneTest, EveryMenuButtonLeavesTheMapDraggableOnceItsPanelIsClosed) {
    struct Row {
        const char* button;  // kButtons index
        const char* panel;   // nullptr: the button opens no panel in this content
    };
    // The buttons that open a panel in either scene. The back button, index 8, is left out because
    // it changes the scene; it has a test of its own.
    const std::vector<Row> both = {{kButtons[0], "CanvasPlayerData"}, {kButtons[1], "CanvasShipyard"},
                                   {kButtons[2], "CanvasGoods"},      {kButtons[3], "CanvasGlobalMap"},
                                   {kButtons[4], "CanvasMission"},    {kButtons[6], "CanvasMoney"}};
    // The map adds settings and tutorial to the shared rows. With the tutorial marked as done in
    // the store, its button opens nothing, and the row checks just that dragging stays on.
    std::vector<Row> map = both;
    map.push_back({kButtons[5], "CanvasSystemSettings"});
    map.push_back({kButtons[7], nullptr});  // the tutorial
    for (const auto& [scene, rows] : {std::pair{"1_StrategicMap", map}, std::pair{"2_SceneCity", both}}) {
        GameHarness h;
        PlayedStore();
        h.LoadScene(scene);
        h.Step(2);
        // The rows run one after another in the same scene, so each panel has to be closed before
        // the next button is clicked.
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(scene) + " " + row.button);
            ASSERT_TRUE(h.Click(row.button));
            if (row.panel) {
                const std::string panel = row.panel;
                EXPECT_TRUE(testsupport::CanvasOn(h, panel));
                EXPECT_FALSE(PanelSwitch::MapDraggingOn());
                // The region picker has its close button directly under its canvas, unlike the
                // other panels here.
                ASSERT_TRUE(h.Click(panel == "CanvasGlobalMap" ? panel + "/btnClose" : panel + "/Panel/Panel/btnClose"));
                EXPECT_FALSE(testsupport::CanvasOn(h, panel));
            }
            EXPECT_TRUE(PanelSwitch::MapDraggingOn());
        }
        // The flag alone does not prove that the map moves, so a real drag must also shift the
        // camera by more than half a unit.
        const engine::Vector3 before = CameraAt(h);
        h.Drag(640, 400, 560, 330, 10);
        EXPECT_GT(engine::Vec3::Distance(before, CameraAt(h)), 0.5f) << scene;
    }
}

TEST(CityMenuSceneTest, OnAFreshStoreTheTutorialButtonLeavesTheMapDraggable) {
    // No played store here: the empty store is what makes this a first start.
    GameHarness h;
    h.LoadScene("1_StrategicMap");
    h.Step(10);  // the first start reloads the map once
    ASSERT_TRUE(h.Click(kButtons[7]));
    // The tutorial's Begin panel holds the map until it is skipped.
    EXPECT_FALSE(PanelSwitch::MapDraggingOn());
    h.Key("Escape");  // a tutorial step waits for its own buttons
    // Escape has left the tutorial's panel open, so the skip button below is the way out that this
    // test takes.
    EXPECT_TRUE(PanelSwitch::IsShown(h.Find("CanvasTutorial1/CanvasBegin")));
    ASSERT_TRUE(h.Click("CanvasTutorial1/CanvasBegin/imgCanvasBegin/btnSkipTutorial"));
    // One step lets the skip take effect before the flag is read.
    h.Step(1);
    EXPECT_TRUE(PanelSwitch::MapDraggingOn());
    const engine::Vector3 before = CameraAt(h);
    h.Drag(640, 400, 560, 330, 10);
    EXPECT_GT(engine::Vec3::Distance(before, CameraAt(h)), 0.5f);
}

TEST(CityMenuSceneTest, BothMapScenesCarryTheWholeMenu) {
    // The sets differ by scene: settings and language are listed for the map, the victory panel
    // and the level notice for the city.
    const std::pair<const char*, std::vector<const char*>> scenes[] = {
        {"1_StrategicMap",
         {"CanvasUI", "CanvasPlayerData", "CanvasShipyard", "CanvasGoods", "CanvasGlobalMap", "CanvasMission",
          "CanvasSystemSettings", "CanvasLanguage", "CanvasMoney"}},
        {"2_SceneCity",
         {"CanvasUI", "CanvasPlayerData", "CanvasShipyard", "CanvasGoods", "CanvasGlobalMap", "CanvasMission",
          "CanvasMoney", "CanvasWinBattle", "CanvasNextLevel"}},
    };
    for (const auto& [scene, panels] : scenes) {
        SCOPED_TRACE(scene);
        GameHarness h;
        PlayedStore();
        h.LoadScene(scene);
        h.Step(2);
        for (const char* b : kButtons) {
            auto* go = h.Find(b);
            // An expectation, so one run reports each button that is absent; the panels below use
            // an assertion because the line after it goes through the pointer.
            EXPECT_TRUE(go && go->GetComponent<engine::Button>()) << b;
        }
        for (const char* p : panels) {
            auto* go = h.Find(p);
            ASSERT_TRUE(go && go->GetComponent<engine::Canvas>()) << p;
            // A panel nested under another object would be switched off or moved along with it, so
            // each has to stand at the top of the scene.
            EXPECT_EQ(go->transform->parent(), nullptr) << p << " is a scene object of its own";
        }
        EXPECT_TRUE(testsupport::CanvasOn(h, "CanvasUI"));
    }
}

TEST(CityMenuSceneTest, CityBackButtonReturnsToTheMap) {
    GameHarness h;
    PlayedStore();
    // Set after the played store is prepared and before the scene loads. The same 12 must show on
    // the map's strip, which proves that the purse survives the change of scene.
    PersistentStore::SetInt("silver", 12);
    h.LoadScene("2_SceneCity");
    h.Step(2);
    ASSERT_TRUE(h.Click("CanvasUI/ScrollViewUp/ContentCenter/p_back/btnBack"));
    EXPECT_EQ(h.SceneName(), "1_StrategicMap");
    // The new scene's overlay needs its first frames before the strip holds any text.
    h.Step(2);
    EXPECT_EQ(h.Text("CanvasUI/ScrollViewUp/ContentCenter/p_money/t_silver"), "12");
}

TEST(CityMenuSceneTest, EscapeClosesTheTopmostPanelThenGoesBack) {
    auto open = [](GameHarness& h, const char* panel) { return testsupport::CanvasOn(h, panel); };
    {
        GameHarness h;
        PlayedStore();
        h.LoadScene("2_SceneCity");
        h.Step(2);
        ASSERT_TRUE(h.Click(kButtons[2]));  // goods
        // Opened directly, since no level is gained here. It is shown after the goods panel and so
        // must be the first to close.
        PanelSwitch::Show(h.Find("CanvasNextLevel"), true);
        // Captures from here on, so the error count covers the key presses and not the loading of
        // the scene.
        engine::LogCapture log;
        h.Key("Escape");
        EXPECT_FALSE(open(h, "CanvasNextLevel"));
        EXPECT_TRUE(open(h, "CanvasGoods"));
        // The back key of a phone has to act like Escape, so the two are mixed in one sequence.
        h.Key("AC Back");
        EXPECT_FALSE(open(h, "CanvasGoods"));
        EXPECT_TRUE(PanelSwitch::MapDraggingOn());
        EXPECT_EQ(h.SceneName(), "2_SceneCity");
        // With both panels closed, the third press leaves the city instead of closing something.
        h.Key("Escape");
        EXPECT_EQ(h.SceneName(), "1_StrategicMap");
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << log.Joined();
    }
    {
        GameHarness h;
        PlayedStore();
        h.LoadScene("1_StrategicMap");
        h.Step(2);
        ASSERT_TRUE(h.Click(kButtons[3]));  // the region picker
        engine::LogCapture log;
        h.Key("Escape");
        EXPECT_FALSE(open(h, "CanvasGlobalMap"));
        EXPECT_TRUE(PanelSwitch::MapDraggingOn());
        h.Key("Escape");  // nothing open, and the map has no way back
        EXPECT_EQ(h.SceneName(), "1_StrategicMap");
        // The scene's name would be the same after a reload, so the log is what shows that the map
        // was not loaded again.
        EXPECT_EQ(log.Count("scene loaded"), 0);
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << log.Joined();
    }
}

// Every panel of the menu, with its title ribbon and close button, lies below the status bar and on the
// screen, whatever the screen's shape: silver, gold, level and score stay readable while a panel is open.
// (A dialog on its own canvas inside a panel spreads its shade over the screen and is left out.)
TEST(CityMenuSceneTest, PanelsStayBelowTheStatusBarOnEveryScreen) {
    // These are the visible frames inside the canvases and not the canvases, which may cover the
    // whole screen.
    const char* const panels[] = {"CanvasPlayerData/Panel/Panel", "CanvasShipyard/Panel/Panel",
                                  "CanvasGoods/Panel/Panel",      "CanvasGlobalMap/Panel/Image",
                                  "CanvasMission/Panel/Panel",    "CanvasSystemSettings/Panel/Panel",
                                  "CanvasMoney/Panel/Panel",      "CanvasLanguage/Panel/Panel",
                                  "CanvasMessage/Panel/Panel",    "CanvasWinBattle/Panel/Panel"};
    // From square over 4:3 and 16:9 to an ultra-wide shape of about 2.4 to 1.
    const std::pair<int, int> screens[] = {{800, 600}, {1280, 720}, {2560, 1080}, {1024, 1024}};
    // Collects the panels found in any scene. A path that is absent is skipped in the loop, so
    // without the final count a misspelled one would never be noticed.
    std::set<std::string> seen;
    for (auto [w, h] : screens)
        for (const char* scene : {"1_StrategicMap", "2_SceneCity"}) {
            SCOPED_TRACE(std::string(scene) + " " + std::to_string(w) + "x" + std::to_string(h));
            GameHarness game(testsupport::Options().Size(w, h));
            PlayedStore();
            PersistentStore::SetString("cityxml", "heliopolis");
            PersistentStore::SetString("gomap", "goHeliopolis");
            game.LoadScene(scene);
            game.Step(2);
            // In these rectangles y is the lower edge and grows upwards, so the bar's y is the
            // line that a panel's yMax must not pass.
            const float barBottom = engine::RectTransform::ScreenRectOf(game.Find("CanvasUI/ScrollViewUp")).y;
            for (const char* path : panels) {
                SCOPED_TRACE(path);
                engine::GameObject* panel = game.Find(path);
                if (!panel) continue;  // the settings live on the map only
                seen.insert(path);
                std::vector<engine::GameObject*> parts{panel};
                // Looks at direct children, such as the ribbon and the close button, because they
                // can stick out beyond the frame's own rectangle.
                for (engine::Transform* child : panel->transform->children())
                    if (!child->gameObject->GetComponent<engine::Canvas>()) parts.push_back(child->gameObject);
                for (engine::GameObject* part : parts) {
                    const engine::Rect r = engine::RectTransform::ScreenRectOf(part);
                    // Half a pixel is allowed for rounding in the layout; the check below gives
                    // the same at the bottom of the screen.
                    EXPECT_LE(r.yMax(), barBottom + 0.5f) << part->name;
                    EXPECT_GE(r.y, -0.5f) << part->name;
                }
            }
        }
    // Each of the ten paths was measured at least once.
    EXPECT_EQ(seen.size(), std::size(panels));
}

// Any purse fits the status strip at every screen size and in every language: digits grouped, amounts above six
// digits shortened, each value drawn inside its own box, clear of the next icon.
TEST(CityMenuSceneTest, TheStatusStripFitsAnyAmountAtEverySize) {
    const char* strip = "CanvasUI/ScrollViewUp/ContentCenter/";
    struct Case {
        int silver, gold;
        const char* language;
        const char* silverShown;
        const char* goldShown;
    } cases[] = {
        {1234567, 12, "English", "1.23M", "12"},
        {999999, 999999, "English", "999,999", "999,999"},
        {2147483647, 2147483647, "Russian", "2,14\u00a0млрд", "2,14\u00a0млрд"},
        {1234567, 0, "Russian", "1,23\u00a0млн", "0"},
    };
    for (auto [w, hgt] : {std::pair{800, 600}, std::pair{1280, 720}, std::pair{2560, 1080}})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt) + " " + c.language + " " + c.silverShown);
            GameHarness h(testsupport::Options().Size(w, hgt));
            testsupport::PlayedStore({.language = c.language,
                                      .langfile = c.language == std::string("English") ? "english" : "russian",
                                      .tutorialDone = true});
            PersistentStore::SetInt("silver", c.silver);
            PersistentStore::SetInt("gold", c.gold);
            // At 500 points a level this score means level 2469, so the level's box is tried with
            // a long number too.
            PersistentStore::SetInt("score", 1234567);
            h.LoadScene("2_SceneCity");
            h.Step(2);
            EXPECT_EQ(h.Text(std::string(strip) + "p_money/t_silver"), c.silverShown);
            EXPECT_EQ(h.Text(std::string(strip) + "p_money/t_gold"), c.goldShown);
            // Each value with the icon to its right, or nullptr where no neighbour is checked.
            const std::pair<const char*, const char*> values[] = {{"p_money/t_silver", "p_money/ico_gold"},
                                                                  {"p_money/t_gold", nullptr},
                                                                  {"p_score/t_score", nullptr},
                                                                  {"p_score/t_level", "p_score/ico_score"}};
            for (auto [path, next] : values) {
                SCOPED_TRACE(path);
                engine::GameObject* go = h.Find(std::string(strip) + path);
                ASSERT_NE(go, nullptr);
                auto* text = go->GetComponent<engine::Text>();
                engine::TextLayoutSettings st;
                st.fontStyle = text->fontStyle;
                // Takes the size the text is really drawn at, which may differ from the size set
                // on it; measuring with any other would judge a text that is not on screen.
                st.fontSize = text->drawnFontSize();
                const float width = engine::TextLayout::PreferredSize(text->text, st).x;
                const engine::Rect box = engine::RectTransform::LocalRectOf(go);
                // Both widths are in the object's own units, before the canvas is scaled to the
                // screen.
                EXPECT_LE(width, box.width);
                // Puts a floor under the fit: shrinking the text until it goes into the box does
                // not count once it drops below size 14.
                EXPECT_GE(st.fontSize, 14);
                if (!next) continue;
                // Where the text ends on screen, the next icon has not begun.
                const engine::Rect screen = engine::RectTransform::ScreenRectOf(go);
                // Converts the object's units to screen pixels. A box 100 units wide that covers
                // 150 pixels gives 1.5, so a text of 80 units ends 120 pixels from the box's left
                // edge.
                const float scale = screen.width / box.width;
                const engine::Rect icon = engine::RectTransform::ScreenRectOf(h.Find(std::string(strip) + next));
                // Strictly less, so a text that just touches the icon fails as well.
                EXPECT_LT(screen.x + width * scale, icon.x);
            }
        }
}
