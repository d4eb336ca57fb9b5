#include <gtest/gtest.h>

#include <string>

#include "core/Controls.h"
#include "settings/SystemSettingsData.h"
#include "engine/Engine.h"
#include "engine/testing/GameHarness.h"
#include "tests/support/HarnessFixture.h"

using engine::PersistentStore;

namespace {
constexpr const char* kPanel = "CanvasSystemSettings/Panel/Panel/CanvasControls";
std::string Caption(engine::testing::GameHarness& h, const std::string& button) {
    return h.Text(std::string(kPanel) + "/" + button + "/Text").value_or("?");
}
}  // namespace

// The settings' controls panel rebinds by the next key or pad button pressed:
// a menu's key is refused and the wait goes on, Escape or B give it up (and only it), another
// action's input is handed over, Defaults puts everything back; the store keeps it.
TEST(ControlsPanelTest, AButtonPressedTakesTheNextKeyOrPadButton) {
    engine::testing::GameHarness h(testsupport::Options{});
    testsupport::PlayedStore({.tutorialDone = true});
    h.LoadScene("1_StrategicMap");
    h.Step(3);
    ASSERT_TRUE(h.Click("CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab3/btnSystemSettings"));
    EXPECT_EQ(h.Text("CanvasSystemSettings/Panel/Panel/btnControls/Text").value_or(""), "Controls");
    ASSERT_TRUE(h.Click("CanvasSystemSettings/Panel/Panel/btnControls"));
    ASSERT_TRUE(testsupport::CanvasOn(h, kPanel));
    EXPECT_EQ(Caption(h, "btnKey3"), "Space");
    EXPECT_EQ(Caption(h, "btnPad1"), "LT");

    ASSERT_TRUE(h.Click(std::string(kPanel) + "/btnKey3"));
    EXPECT_EQ(Caption(h, "btnKey3"), "Press a key");
    h.Key("Up");  // the menus' own key: refused, still waiting
    EXPECT_EQ(Caption(h, "btnKey3"), "Press a key");
    h.Key("C");  // the bow view's key: handed over, the bow view takes Space
    EXPECT_EQ(Caption(h, "btnKey3"), "C");
    EXPECT_EQ(Caption(h, "btnKey4"), "Space");
    EXPECT_EQ(PersistentStore::GetString("bind_key_fire"), "C");

    ASSERT_TRUE(h.Click(std::string(kPanel) + "/btnPad1"));
    h.Key("Q");  // a key is no answer for a pad button
    EXPECT_EQ(Caption(h, "btnPad1"), "Press a key");
    ASSERT_TRUE(h.Pad("Left Shoulder"));
    EXPECT_EQ(Caption(h, "btnPad1"), "LB");
    EXPECT_EQ(controls::Pad(controls::Action::TurnLeft), "Pad Left Shoulder");

    // The back key, from either hand and for either kind of wait, gives up the wait
    // alone: the binding stays and the panel stays open.
    struct BackCase {
        const char* button;
        bool pad;  // the back press comes from the pad's B, else Escape
        const char* shows;
    };
    for (const BackCase& c : {BackCase{"btnPad2", true, "RT"}, BackCase{"btnPad2", false, "RT"},
                              BackCase{"btnKey2", true, "D"}, BackCase{"btnKey2", false, "D"}}) {
        SCOPED_TRACE(std::string(c.button) + (c.pad ? " / Pad B" : " / Escape"));
        ASSERT_TRUE(h.Click(std::string(kPanel) + "/" + c.button));
        if (c.pad)
            h.Pad("B");
        else
            h.Key("Escape");
        EXPECT_TRUE(testsupport::CanvasOn(h, kPanel));
        EXPECT_EQ(Caption(h, c.button), c.shows);
        h.Step(2);
        EXPECT_TRUE(testsupport::CanvasOn(h, kPanel));
    }
    EXPECT_EQ(controls::Key(controls::Action::TurnRight), "D");
    EXPECT_EQ(controls::Pad(controls::Action::TurnRight), "Pad Right Trigger");
    h.Pad("B");  // with no wait, back closes the panel as on every other
    EXPECT_FALSE(testsupport::CanvasOn(h, kPanel));
    ASSERT_TRUE(h.Click("CanvasSystemSettings/Panel/Panel/btnControls"));

    ASSERT_TRUE(h.Click(std::string(kPanel) + "/btnDefaults"));
    EXPECT_EQ(Caption(h, "btnKey3"), "Space");
    EXPECT_EQ(Caption(h, "btnPad1"), "LT");
    EXPECT_FALSE(PersistentStore::HasKey("bind_key_fire"));
    h.Key("Escape");
    EXPECT_FALSE(testsupport::CanvasOn(h, kPanel));

    // The settings' reset of all progress takes the bindings back too.
    ASSERT_EQ(controls::Rebind(controls::Action::Fire, "F"), "");
    auto* settings = h.Find("CanvasSystemSettings")->GetComponent<SystemSettingsData>();
    ASSERT_TRUE(settings);
    settings->ResetAll();
    EXPECT_EQ(controls::Key(controls::Action::Fire), "Space");
    EXPECT_EQ(Caption(h, "btnKey3"), "Space");
}
