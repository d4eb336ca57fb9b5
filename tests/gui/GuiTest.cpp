/*
 * Drives the immediate-mode GUI with simulated taps and drags. A probe component runs a test's
 * callback in the GUI pass while the harness advances frames and feeds the pointer. Results are
 * read in two ways: from counters and rects that the callback captures by reference, and from the
 * list of items the GUI service keeps of the last frame. Controls exist only while the callback
 * issues them, so the tests step some frames before the first tap.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiService.h"
#include "engine/render/Texture.h"
#include "engine/testing/GameHarness.h"

using engine::GUI;
using engine::GuiService;
using engine::Rect;
using engine::testing::GameHarness;

namespace {

// Runs whatever the test gives it in the GUI pass (and, optionally, in Update).
class GuiProbe : public engine::Component {
public:
    // Either may be empty. The checks before the calls matter, because AddProbe steps a frame
    // before a test has assigned anything, and calling an empty std::function throws.
    std::function<void()> onGui, onUpdate;
    void OnGUI() override {
        if (onGui) onGui();
    }
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

// The harness has to exist first. The step taken here runs with both callbacks empty, so nothing
// that a test counts can happen in it.
GuiProbe* AddProbe(GameHarness& h) {
    GuiProbe* p = engine::CreateGameObject("probe")->AddComponent<GuiProbe>();
    h.Step();  // Start
    return p;
}

// Compares field by field with a tolerance of 0.01, which absorbs float rounding but not an offset
// of a whole pixel.
bool SameRect(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f && std::abs(a.width - b.width) < 0.01f &&
           std::abs(a.height - b.height) < 0.01f;
}

TEST(GuiTest, AButtonIsPressedByATapOnItsRectExactlyOnce) {
    // A press needs the pointer to go down and come up inside the rect, which spans x 100 to 260
    // and y 200 to 260. The first tap is its centre and (101, 201) lies just inside the corner.
    // The mirrored tap lands at y = 720 - 230 = 490 and would count only if the y axis were
    // flipped.
    struct Case {
        const char* what;
        std::function<void(GameHarness&)> pointer;
        int presses;
    } cases[] = {
        {"tap inside", [](GameHarness& h) { h.Tap(180, 230); }, 1},
        {"tap on the top-left corner", [](GameHarness& h) { h.Tap(101, 201); }, 1},
        {"tap outside", [](GameHarness& h) { h.Tap(50, 50); }, 0},
        {"tap at the rect mirrored upside down", [](GameHarness& h) { h.Tap(180, 720 - 230); }, 0},
        {"press inside, release outside", [](GameHarness& h) { h.Drag(180, 230, 600, 500, 5); }, 0},
        {"press outside, release inside", [](GameHarness& h) { h.Drag(600, 500, 180, 230, 5); }, 0},
        {"press and slide within", [](GameHarness& h) { h.Drag(110, 210, 250, 250, 5); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness h;
        GuiProbe* p = AddProbe(h);
        int presses = 0;
        p->onGui = [&] {
            if (GUI::Button({100, 200, 160, 60}, "Fire")) ++presses;
        };
        h.Step(2);
        c.pointer(h);
        // Further frames after the release give a press that is wrongly repeated the chance to
        // show up in the count.
        h.Step(5);
        EXPECT_EQ(presses, c.presses);
        const auto& items = engine::Runtime::CurrentService<GuiService>()->LastFrame();
        // One item although several frames were drawn: the list holds a single frame and doesn't
        // grow.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].kind, GuiService::Item::Kind::Button);
        EXPECT_EQ(items[0].text, "Fire");
        EXPECT_TRUE(SameRect(items[0].rect, {100, 200, 160, 60}));
    }
}

TEST(GuiTest, TwoButtonsWithOneCaptionAreToldApart) {
    GameHarness h;
    GuiProbe* p = AddProbe(h);
    int left = 0, right = 0;
    p->onGui = [&] {
        // With equal captions the rect has to decide. The taps at (500, 600) fall in the second
        // button, x 350 to 630, and the one at (100, 600) in the first, x 20 to 300.
        if (GUI::Button({20, 470, 280, 200}, "Go")) ++left;
        if (GUI::Button({350, 470, 280, 200}, "Go")) ++right;
    };
    h.Step(2);
    h.Tap(500, 600);
    h.Tap(500, 600);
    h.Tap(100, 600);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 2);
}

TEST(GuiTest, AWindowIsDraggedByItsTitleBarAndItsContentsMoveWithIt) {
    GameHarness h;
    GuiProbe* p = AddProbe(h);
    Rect window{300, 100, 200, 150};
    int picks = 0;
    p->onGui = [&] {
        // The returned rect goes back in on the next frame, so the caller holds the window's
        // position between frames.
        window = GUI::Window(1, window, [&](int id) {
            EXPECT_EQ(id, 1);
            GUI::Label({10, 22, 180, 20}, "Ballista");
            if (GUI::Button({10, 50, 100, 40}, "Pick")) ++picks;
        }, "INVENTORY");
    };
    h.Step(2);
    // Grabs the title bar 8 pixels below the window's top and moves by (200, 100), which takes the
    // corner from (300, 100) to (500, 200).
    h.Drag(330, 108, 530, 208, 8);
    h.Step(3);
    EXPECT_TRUE(SameRect(window, {500, 200, 200, 150}));

    // The contents are placed from the window's top-left corner.
    const auto& items = engine::Runtime::CurrentService<GuiService>()->LastFrame();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, GuiService::Item::Kind::Window);
    EXPECT_EQ(items[0].text, "INVENTORY");
    // Items carry screen positions, although the callback gives them relative to the window: 500 +
    // 10 = 510 and 200 + 22 = 222.
    EXPECT_TRUE(SameRect(items[1].rect, {510, 222, 180, 20}));
    EXPECT_EQ(items[2].window, 1);
    EXPECT_TRUE(SameRect(items[2].rect, {510, 250, 100, 40}));
    h.Tap(560, 270);
    EXPECT_EQ(picks, 1);

    // Moved by the caller: the window follows the new rect.
    window = {0, 0, 200, 150};
    h.Step();
    EXPECT_TRUE(SameRect(window, {0, 0, 200, 150}));
}

TEST(GuiTest, TheBodyDragsOnlyThroughDragWindowAndAnIgnoredResultKeepsTheWindowInPlace) {
    // The drag starts at (350, 200), 100 pixels below the window's top and so in its body, and
    // moves by (100, 50). Only the case that has both DragWindow and a kept result ends at (400,
    // 150).
    struct Case {
        const char* what;
        bool dragWindow;
        bool keepResult;
        Rect expected;
    } cases[] = {
        {"body without DragWindow", false, true, {300, 100, 200, 150}},
        {"body with DragWindow", true, true, {400, 150, 200, 150}},
        {"result ignored", true, false, {300, 100, 200, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness h;
        GuiProbe* p = AddProbe(h);
        Rect window{300, 100, 200, 150};
        Rect shown;
        p->onGui = [&] {
            shown = GUI::Window(7, window, [&](int) {
                if (c.dragWindow) GUI::DragWindow();
            }, "Map");
            // When the result is dropped, the next frame passes the old rect again, and that is
            // what the window must show once the drag is over.
            if (c.keepResult) window = shown;
        };
        h.Step(2);
        h.Drag(350, 200, 450, 250, 6);
        h.Step(2);
        EXPECT_TRUE(SameRect(shown, c.expected));
    }
}

TEST(GuiTest, AWindowOverAButtonTakesTheTap) {
    GameHarness h;
    GuiProbe* p = AddProbe(h);
    int below = 0;
    p->onGui = [&] {
        if (GUI::Button({100, 100, 300, 300}, "Below")) ++below;
        // The window is issued after the button and must win where they overlap: (200, 200) lies
        // in both, (120, 120) only in the button. Its content function may be null.
        GUI::Window(2, {150, 150, 100, 100}, nullptr, "Over");
    };
    h.Step(2);
    h.Tap(200, 200);
    EXPECT_EQ(below, 0);
    h.Tap(120, 120);
    EXPECT_EQ(below, 1);
}

TEST(GuiTest, DrawingCallsLandWhereTheyAreAsked) {
    GameHarness h;
    GuiProbe* p = AddProbe(h);
    auto picture = std::make_shared<engine::Texture>(4, 4);
    picture->name = "radar";
    p->onGui = [&] {
        GUI::Box({10, 10, 250, 50}, "Ширина: 1; Длина: 2");
        engine::GUIStyle big;
        big.fontSize = 25;
        GUI::Label({20, 50, 1280, 14}, "16.7 ms (60 fps)", big);
        // Partly above the screen, as the radar picture is on a 1280 x 720 screen.
        GUI::DrawTexture({240, -90, 60, 60}, picture, GUI::ScaleMode::StretchToFill, true, 20);
        GUI::DrawTexture({0, 0, 10, 10}, nullptr);  // nothing to draw
        GUI::Label({0, 0, 0, 0}, "empty rect");     // nothing either
    };
    h.Step(2);
    const auto& items = engine::Runtime::CurrentService<GuiService>()->LastFrame();
    // Five calls leave three items, as the null texture and the empty rect add none. The texture
    // is listed under its name, and its rect is kept as asked, with y at -90 and not clipped to
    // the screen.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, GuiService::Item::Kind::Box);
    EXPECT_EQ(items[0].text, "Ширина: 1; Длина: 2");
    EXPECT_EQ(items[1].kind, GuiService::Item::Kind::Label);
    EXPECT_EQ(items[2].kind, GuiService::Item::Kind::Texture);
    EXPECT_EQ(items[2].text, "radar");
    EXPECT_TRUE(SameRect(items[2].rect, {240, -90, 60, 60}));
}

TEST(GuiTest, FailuresInsideTheGuiPassLeaveItWorking) {
    engine::LogCapture log;
    GameHarness h;
    GuiProbe* p = AddProbe(h);
    bool fail = true;
    int presses = 0;
    p->onGui = [&] {
        GUI::Window(3, {400, 300, 200, 200}, [&](int) {
            if (GUI::Button({20, 40, 100, 40}, "Ok")) ++presses;
            // Thrown after the button has been issued, so the window's contents are cut short in
            // the middle of the pass.
            if (fail) throw std::runtime_error("broken window");
        }, "Broken");
    };
    p->onUpdate = [&] { GUI::Button({0, 0, 50, 50}, "Too early"); };  // not in the GUI pass
    h.Step(3);
    // The window throws in each of the three frames and is logged each time. The call from Update
    // recurs just as often but is reported once.
    EXPECT_EQ(log.Count("broken window"), 3);
    EXPECT_EQ(log.Count("outside the GUI pass"), 1);
    fail = false;
    // The button's centre on the screen: 400 + 20 + 50 = 470 and 300 + 40 + 20 = 360.
    h.Tap(470, 360);
    EXPECT_EQ(presses, 1);
}

}  // namespace
