/*
 * Plays pointer input into the "Layers" and "Lists" scenes through GameHarness and checks which
 * controls react, in what order, and what they report. Most tests load a scene, step one frame,
 * attach listeners that append short strings such as "Front:down" to one shared vector, send
 * input, then compare the whole vector, so a missing, extra or misplaced event fails. Tap, Drag
 * and Click are checked directly after the call, while PointerDown, PointerMove and PointerUp are
 * each followed by a Step before anything is read. Two probe components report what game code
 * sees: one asks in Update whether the pointer is over UI, the other records enter and exit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/support/HarnessFixture.h"

using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

// Records, in its Update, whether the primary pointer was over UI on each press.
class PointerProbe : public engine::Component {
public:
    // One entry per frame in which button 0 went down, in press order, so index 0 belongs to the
    // first tap.
    std::vector<bool> overOnPress;
    // Overwritten on every Update, so after a Step it holds the answer from the last frame run.
    bool overNow = false;
    void Update() override {
        // Asked before the press check, so the value stored for a press belongs to that very frame
        // and not to the one before.
        overNow = engine::EventSystem::IsPointerOverGameObject();
        if (engine::Input::GetMouseButtonDown(0)) overOnPress.push_back(overNow);
    }
};
// The tests fetch this component from the scene's Probe object and never add it themselves, so it
// has to be registered. HoverProbe is attached in code instead.
REGISTER_COMPONENT(PointerProbe);

// Writes "name:enter" and "name:exit" as the pointer comes and goes.
class HoverProbe : public engine::Component, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
public:
    // Borrowed, not owned. Both handlers dereference it unchecked, so it must be set before the
    // pointer can reach the object.
    std::vector<std::string>* events = nullptr;
    void OnPointerEnter(engine::PointerEventData&) override { events->push_back(gameObject->name + ":enter"); }
    void OnPointerExit(engine::PointerEventData&) override { events->push_back(gameObject->name + ":exit"); }
};

HarnessOptions Fixture(int w = 1280, int h = 720) { return testsupport::Options::Fixture("ui").Size(w, h); }

// Null covers two cases, a path that finds no object and an object that has no Button.
engine::Button* ButtonAt(GameHarness& h, const std::string& path) {
    auto* go = h.Find(path);
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

// Writes "name:down", "name:up", "name:click" for each listed button.
void Wire(GameHarness& h, const std::vector<std::string>& paths, std::vector<std::string>& events) {
    for (const auto& p : paths) {
        auto* b = ButtonAt(h, p);
        // A fatal assertion returns from Wire only: the paths after the bad one stay unwired and
        // the calling test goes on.
        ASSERT_NE(b, nullptr) << p;
        // Keeps what follows the last slash: "CanvasLow/Back" gives "Back". Without a slash, npos
        // + 1 wraps to 0 and the whole path is kept.
        std::string n = p.substr(p.rfind('/') + 1);
        // The vector is captured by reference, so it must be alive whenever input is sent. The
        // name is a loop local and is copied into each listener.
        b->onPointerDown.AddListener([&events, n] { events.push_back(n + ":down"); });
        b->onPointerUp.AddListener([&events, n] { events.push_back(n + ":up"); });
        b->onClick.AddListener([&events, n] { events.push_back(n + ":click"); });
    }
}

// Hidden buttons are listed too, so an event that wrongly reaches one shows up in the comparison.
// The last path parts must stay distinct, because the events carry nothing else of the path.
const std::vector<std::string> kLayerButtons = {"CanvasLow/Back", "CanvasLow/A", "CanvasLow/B", "CanvasHigh/Front",
                                                "CanvasHidden/Ghost", "Outer/Inner/InnerBtn"};

// Keeps only the click events, in order and with repeats, and strips the six characters of
// ":click": {"Front:down", "Front:up", "Front:click"} becomes {"Front"}.
std::vector<std::string> Clicks(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e.size() > 6 && e.substr(e.size() - 6) == ":click") out.push_back(e.substr(0, e.size() - 6));
    return out;
}

}  // namespace

TEST(UiEvents, TopmostRaycastTargetTakesTheTap) {
    GameHarness h(Fixture());
    h.LoadScene("Layers");
    h.Step(1);
    std::vector<std::string> ev;
    Wire(h, kLayerButtons, ev);
    // Screen pixels in the 1280x720 fixture, with y counted from the top.
    struct Case {
        float x, y;
        const char* expect;
    } cases[] = {
        {640, 360, "Front"},  // higher sorting order over the full-screen Back
        {250, 250, "B"},      // overlapping siblings: the later one is on top
        {150, 150, "A"},      // the text above A is not a raycast target
        {1000, 600, "Back"},
        {50, 670, "Back"},    // the nested canvas' button is hidden with its parent
    };
    for (auto& c : cases) {
        // The listeners go on appending to the same vector, so the clicks of the previous case
        // must be dropped first.
        ev.clear();
        h.Tap(c.x, c.y);
        // Comparing with a list of exactly one name also fails when the tap reaches a second
        // button underneath.
        EXPECT_EQ(Clicks(ev), std::vector<std::string>{c.expect}) << c.x << "," << c.y;
    }
}

TEST(UiEvents, HiddenCanvasesTakeNoTouchUntilShown) {
    GameHarness h(Fixture());
    h.LoadScene("Layers");
    h.Step(1);
    std::vector<std::string> ev;
    Wire(h, kLayerButtons, ev);

    // Only the inner canvas of the nested pair is enabled: still hidden.
    h.Tap(50, 670);
    EXPECT_EQ(Clicks(ev), std::vector<std::string>{"Back"});

    // Now both canvases of the pair are enabled, and InnerBtn takes the point that fell to Back a
    // moment ago.
    h.Find("Outer")->GetComponent<engine::Canvas>()->enabled = true;
    ev.clear();
    h.Tap(50, 670);
    EXPECT_EQ(Clicks(ev), std::vector<std::string>{"InnerBtn"});

    // The inner canvas goes off again so that InnerBtn cannot compete with Ghost at 50,670.
    h.Find("Outer/Inner")->GetComponent<engine::Canvas>()->enabled = false;
    h.Find("CanvasHidden")->GetComponent<engine::Canvas>()->enabled = true;
    ev.clear();
    h.Tap(50, 670);
    h.Tap(640, 360);
    // One entry per tap: Ghost covers both points and wins over Front at 640,360 as well.
    EXPECT_EQ(Clicks(ev), (std::vector<std::string>{"Ghost", "Ghost"}));

    // A hidden canvas' components keep running; only drawing and touches stop.
    auto* hidden = h.Find("CanvasHidden")->GetComponent<engine::Canvas>();
    // Both checks below run without a Step, so IsDrawn has to follow the flag at once. Disabling
    // the canvas component does not deactivate its children, hence the button still counts as
    // active.
    hidden->enabled = false;
    EXPECT_FALSE(hidden->IsDrawn());
    EXPECT_TRUE(h.Find("CanvasHidden/Ghost")->GetComponent<engine::Button>()->isActiveAndEnabled());
}

TEST(UiEvents, DownUpClickOrderAndReleaseElsewhere) {
    GameHarness h(Fixture());
    h.LoadScene("Layers");
    h.Step(1);
    std::vector<std::string> ev;
    Wire(h, kLayerButtons, ev);

    h.Tap(640, 360);
    EXPECT_EQ(ev, (std::vector<std::string>{"Front:down", "Front:up", "Front:click"}));

    // Released over another button: up for the pressed one, no click for anyone.
    ev.clear();
    // The press lands on Front, and 1000,600 is a point where Back is on top. The frames between
    // let each stage be processed separately.
    h.PointerDown(640, 360);
    h.Step(1);
    h.PointerMove(1000, 600);
    h.Step(1);
    h.PointerUp(1000, 600);
    h.Step(1);
    EXPECT_EQ(ev, (std::vector<std::string>{"Front:down", "Front:up"}));

    // Wandering off and back before the release still clicks.
    ev.clear();
    h.PointerDown(640, 360);
    h.Step(1);
    h.PointerMove(1000, 600);
    h.Step(1);
    // Ten pixels right and five down from the press point: the click depends on being over the
    // same button again, not on the same pixel.
    h.PointerMove(650, 365);
    h.Step(1);
    h.PointerUp(650, 365);
    h.Step(1);
    EXPECT_EQ(ev, (std::vector<std::string>{"Front:down", "Front:up", "Front:click"}));

    // Switched off while held: the press still gets its release, but no click.
    ev.clear();
    h.PointerDown(640, 360);
    h.Step(1);
    // Changed between press and release, after the down event has already been delivered.
    ButtonAt(h, "CanvasHigh/Front")->interactable = false;
    h.PointerUp(640, 360);
    h.Step(1);
    EXPECT_EQ(ev, (std::vector<std::string>{"Front:down", "Front:up"}));

    // A button that is not interactable gets nothing; the tap does not fall through.
    ev.clear();
    // Front is still not interactable from the step above, and Back lies under this point, so an
    // empty list shows that Front blocks the tap without reacting.
    h.Tap(640, 360);
    EXPECT_TRUE(ev.empty());
}

TEST(UiEvents, PointerOverUiIsKnownInTheSameFrameUpdate) {
    GameHarness h(Fixture());
    h.LoadScene("Layers");
    h.Step(1);
    auto* probe = h.Find("Probe")->GetComponent<PointerProbe>();
    // Nothing but Front is touchable once the full-screen Back is gone.
    h.Find("CanvasLow")->GetComponent<engine::Canvas>()->enabled = false;
    // The probe asks during Update of the press frame, so the pointer must have been ray cast
    // before Update runs for these answers to be right.
    h.Tap(640, 360);
    h.Tap(100, 100);
    // Fatal, because the next lines index the vector.
    ASSERT_EQ(probe->overOnPress.size(), 2u);
    EXPECT_TRUE(probe->overOnPress[0]);
    EXPECT_FALSE(probe->overOnPress[1]);
    EXPECT_TRUE(engine::EventSystem::RaycastTop({640, 360}) != nullptr);
    // With y counted from the bottom this is the second tap's point again: 720 - 100 = 620.
    EXPECT_EQ(engine::EventSystem::RaycastTop({100, 620}), nullptr);
}

// Uses the running count of pointer ray casts to show that idle frames cost none, then changes the
// UI under the unmoved pointer to show that skipping casts never leaves a stale answer.
TEST(UiEvents, AStillPointerIsRayCastAgainOnlyWhenItOrTheUiUnderItChanges) {
    GameHarness h(Fixture());
    h.LoadScene("Layers");
    h.Step(1);
    auto* probe = h.Find("Probe")->GetComponent<PointerProbe>();
    // The full-screen Back would otherwise keep the pointer over UI whatever happens to the other
    // canvases.
    h.Find("CanvasLow")->GetComponent<engine::Canvas>()->enabled = false;
    engine::Input::QueueMouseHover({640, 360});  // over Front
    h.Step(1);
    EXPECT_TRUE(probe->overNow);
    // Read after the first frame, so the cast caused by the hover itself is already counted.
    uint64_t casts = engine::EventSystem::PointerRaycasts();
    h.Step(5);
    EXPECT_EQ(engine::EventSystem::PointerRaycasts(), casts) << "a still pointer over still UI";

    // The UI changes under the still mouse: each change is seen in its next frame.
    struct Change {
        const char* what;
        std::function<void()> make;
        bool over;
    } changes[] = {
        {"the panel under it closes", [&] { h.Find("CanvasHigh")->GetComponent<engine::Canvas>()->enabled = false; }, false},
        {"a full-screen panel opens", [&] { h.Find("CanvasHidden")->GetComponent<engine::Canvas>()->enabled = true; }, true},
        {"its only target stops taking touches",
         [&] { h.Find("CanvasHidden/Ghost")->GetComponent<engine::Image>()->raycastTarget = false; }, false},
        {"the first panel comes back, moved away",
         [&] {
             // Front spans x 540 to 740 at this screen size, so a shift of 400 puts it at 940 to
             // 1140, clear of the pointer at 640.
             h.Find("CanvasHigh/Front")->GetComponent<engine::RectTransform>()->anchoredPosition = {400, 0};
             h.Find("CanvasHigh")->GetComponent<engine::Canvas>()->enabled = true;
         },
         false},
        {"and is moved back under it",
         [&] { h.Find("CanvasHigh/Front")->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 0}; }, true},
    };
    // The order matters: each change starts from the state the previous one left, and a single
    // frame must be enough to notice it.
    for (const Change& c : changes) {
        c.make();
        h.Step(1);
        EXPECT_EQ(probe->overNow, c.over) << c.what;
    }
    // Taken afresh, since the changes above caused casts of their own.
    casts = engine::EventSystem::PointerRaycasts();
    engine::Input::QueueMouseHover({641, 360});
    h.Step(1);
    EXPECT_EQ(engine::EventSystem::PointerRaycasts(), casts + 1) << "a moved pointer is ray cast";

    // A finger held still gets enter and exit as a panel opens and closes under it.
    std::vector<std::string> ev;
    // Front gets no probe; at 50,670 only Back and Ghost matter.
    for (const char* path : {"CanvasLow/Back", "CanvasHidden/Ghost"})
        h.Find(path)->AddComponent<HoverProbe>()->events = &ev;
    h.Find("CanvasLow")->GetComponent<engine::Canvas>()->enabled = true;
    h.Find("CanvasHidden")->GetComponent<engine::Canvas>()->enabled = false;
    // Undoes the change made in the table, as Ghost could not receive an enter event without it.
    h.Find("CanvasHidden/Ghost")->GetComponent<engine::Image>()->raycastTarget = true;
    h.PointerDown(50, 670);
    // Three frames over the same target must give one enter, not three.
    h.Step(3);
    EXPECT_EQ(ev, std::vector<std::string>{"Back:enter"});
    h.Find("CanvasHidden")->GetComponent<engine::Canvas>()->enabled = true;
    // A frame has to pass while the panel is open; opening and closing it within one frame would
    // leave nothing to notice.
    h.Step(1);
    h.Find("CanvasHidden")->GetComponent<engine::Canvas>()->enabled = false;
    h.Step(1);
    // On each switch the old target's exit comes before the new target's enter.
    EXPECT_EQ(ev, (std::vector<std::string>{"Back:enter", "Back:exit", "Ghost:enter", "Ghost:exit", "Back:enter"}));
    h.PointerUp(50, 670);
    h.Step(1);
}

TEST(UiEvents, CanvasScalesTheReferenceLayoutToTheScreen) {
    {
        GameHarness h(Fixture(2560, 1440));
        h.LoadScene("Layers");
        h.Step(1);
        auto* c = h.Find("CanvasHigh")->GetComponent<engine::Canvas>();
        // Both sides are twice the 1280x720 layout: 2560 / 1280 = 2 and 1440 / 720 = 2.
        EXPECT_FLOAT_EQ(c->scaleFactor(), 2.0f);
        engine::Rect r = h.Find("CanvasHigh/Front")->GetComponent<engine::RectTransform>()->GetScreenRect();
        // Front is 200 by 100 layout units, so 400 by 200 pixels here, and centred: (2560 - 400) /
        // 2 = 1080.
        EXPECT_FLOAT_EQ(r.x, 1080);
        EXPECT_FLOAT_EQ(r.width, 400);
        EXPECT_FLOAT_EQ(r.height, 200);
        std::vector<std::string> ev;
        Wire(h, {"CanvasHigh/Front"}, ev);
        EXPECT_TRUE(h.TapObject("CanvasHigh/Front"));
        EXPECT_EQ(Clicks(ev), std::vector<std::string>{"Front"});
    }
    {
        // Width and height matched half and half.
        GameHarness h(Fixture(1280, 1024));
        h.LoadScene("Layers");
        // The width ratio is 1 and the height ratio 1024 / 720 = 1.422. An even match is their
        // geometric mean, sqrt(1 * 1.422), about 1.193, not the average 1.211.
        EXPECT_NEAR(h.Find("CanvasLow")->GetComponent<engine::Canvas>()->scaleFactor(), std::sqrt(1024.0f / 720.0f), 1e-4);
    }
}

TEST(UiEvents, ScriptedClicksActLikeTapsAndRespectHiddenCanvases) {
    GameHarness h(Fixture());
    h.LoadScene("Layers");
    h.Step(1);
    std::vector<std::string> ev;
    Wire(h, kLayerButtons, ev);
    // Must exist before the refused clicks, since their messages are counted below.
    engine::LogCapture log;

    // Click takes a path instead of a point, yet has to raise the same three events as a tap.
    EXPECT_TRUE(h.Click("CanvasHigh/Front"));
    EXPECT_EQ(ev, (std::vector<std::string>{"Front:down", "Front:up", "Front:click"}));

    ev.clear();
    EXPECT_FALSE(h.Click("CanvasHidden/Ghost"));
    EXPECT_FALSE(h.Click("Outer/Inner/InnerBtn"));
    EXPECT_TRUE(ev.empty());
    // One message for each of the two refused clicks.
    EXPECT_EQ(log.Count("hidden canvas"), 2);

    ButtonAt(h, "CanvasLow/A")->interactable = false;
    EXPECT_FALSE(h.Click("CanvasLow/A"));
    EXPECT_TRUE(log.Contains("not interactable"));
    EXPECT_TRUE(ev.empty());
}

TEST(UiEvents, ListenerThatThrowsIsLoggedAndOthersStillRun) {
    GameHarness h(Fixture());
    h.LoadScene("Layers");
    h.Step(1);
    engine::LogCapture log;
    int calls = 0;
    auto* b = ButtonAt(h, "CanvasHigh/Front");
    // Added before the counting listener, so the count of 1 shows that the exception did not end
    // the round of calls.
    b->onClick.AddListener([] { throw engine::DataError("no such goods"); });
    b->onClick.AddListener([&] { ++calls; });
    h.Tap(640, 360);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("no such goods"));
    EXPECT_TRUE(log.Contains("CanvasHigh/Front"));  // names where it happened
}

TEST(UiControls, SliderFollowsThePointerAndRoundsWholeNumbers) {
    GameHarness h(Fixture());
    h.LoadScene("Lists");
    h.Step(1);
    auto* vol = h.Find("CanvasUI/Volume")->GetComponent<engine::Slider>();
    auto* steps = h.Find("CanvasUI/Steps")->GetComponent<engine::Slider>();
    std::vector<float> seen;
    vol->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    int stepChanges = 0;
    steps->onValueChanged.AddListener([&](float) { ++stepChanges; });

    // Track: x 100..400, y 600..620 from the top.
    h.Tap(175, 610);
    // (175 - 100) / 300 = 0.25, and the fill's right anchor must follow the same fraction.
    EXPECT_NEAR(vol->value(), 0.25f, 1e-4);
    EXPECT_NEAR(h.Find("CanvasUI/Volume/Fill Area/Fill")->GetComponent<engine::RectTransform>()->anchorMax.x, 0.25f, 1e-4);
    h.Drag(175, 610, 900, 610, 5);  // past the end: clamped
    EXPECT_FLOAT_EQ(vol->value(), 1.0f);
    // Ends left of the track and far above it: the slider keeps following the drag outside its own
    // area and clamps to 0.
    h.Drag(390, 610, 0, 300, 5);
    EXPECT_FLOAT_EQ(vol->value(), 0.0f);
    // Fatal, because front() and back() need at least one element.
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.front(), 0.25f, 1e-4);
    EXPECT_FLOAT_EQ(seen.back(), 0.0f);

    EXPECT_FLOAT_EQ(steps->value(), 3.0f);
    h.Tap(100 + 300 * 0.34f, 510);  // 3.4 rounds to the same value: no change reported
    EXPECT_FLOAT_EQ(steps->value(), 3.0f);
    EXPECT_EQ(stepChanges, 0);
    // 0.76 of the track is 7.6 on this slider, which rounds to 8 and is reported once.
    h.Tap(100 + 300 * 0.76f, 510);
    EXPECT_FLOAT_EQ(steps->value(), 8.0f);
    EXPECT_EQ(stepChanges, 1);

    // Values set from code are clamped to the slider's upper end of 10 too.
    steps->SetValue(42);
    EXPECT_FLOAT_EQ(steps->value(), 10.0f);
}

TEST(UiControls, ToggleFlipsByTapAndClickAndShowsItsCheckmark) {
    GameHarness h(Fixture());
    h.LoadScene("Lists");
    h.Step(1);
    auto* t = h.Find("CanvasUI/Mute")->GetComponent<engine::Toggle>();
    auto* check = h.Find("CanvasUI/Mute/Background/Checkmark")->GetComponent<engine::Image>();
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    ASSERT_TRUE(t->isOn);
    EXPECT_TRUE(check->enabled);

    h.Tap(120, 400);
    EXPECT_FALSE(t->isOn);
    EXPECT_FALSE(check->enabled);
    // A click by path flips the toggle back just as a tap would.
    EXPECT_TRUE(h.Click("CanvasUI/Mute"));
    EXPECT_TRUE(t->isOn);
    EXPECT_TRUE(check->enabled);

    // Writing the field is noticed at the toggle's next late update.
    t->isOn = false;
    h.Step(1);
    EXPECT_FALSE(check->enabled);
    // One entry each for the tap, the click and the field write.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));

    // The next frame must not mistake this for a field write, so the count stays at three.
    t->SetIsOnWithoutNotify(true);
    h.Step(1);
    EXPECT_EQ(seen.size(), 3u);
}
