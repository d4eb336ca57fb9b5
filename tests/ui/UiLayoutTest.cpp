/*
 * Checks the vertical list in the "Lists" scene: how items are stacked, when the layout is
 * recomputed, and how dragging scrolls and clips them. Tests fill the list with thirty template
 * items through FillList, then compare screen rectangles with positions worked out from the
 * constants below. Those rectangles count y from the bottom while taps and drags count it from the
 * top, so points are converted with 720 - y.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/support/HarnessFixture.h"

using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

HarnessOptions Fixture() { return testsupport::Options::Fixture("ui"); }

constexpr int kItems = 30;
// Viewport 400x300 in the middle of 1280x720: x 440..840, y 210..510 (origin bottom left).
constexpr float kViewTop = 510, kViewBottom = 210;
// Top and bottom padding, the items and the gaps between them: 10 + 30 * 50 + 29 * 10 = 1800. One
// item plus one gap gives the step of 60 used throughout.
constexpr float kContentHeight = 5 + 5 + kItems * 50 + (kItems - 1) * 10;

// Fills the list the way game code does: items from a template, texts set by code.
void FillList(GameHarness& h) {
    engine::Transform* content = h.Find("CanvasUI/ScrollView/Viewport/Content")->transform;
    for (int i = 0; i < kItems; ++i) {
        engine::GameObject* item = engine::Instantiate("UI/ListItem", content);
        // Leaves FillList only; the calling test would go on with a shorter list.
        ASSERT_NE(item, nullptr);
        item->transform->Find("t_id")->gameObject->GetComponent<engine::Text>()->SetText(std::to_string(i));
        item->transform->Find("Name")->gameObject->GetComponent<engine::Text>()->SetText("Ship " + std::to_string(i));
    }
    // Gives the layout a frame to place the new items before any rectangle is read.
    h.Step(1);
}

// Goes by child index because the clones share one name. Inactive children keep their index.
engine::Rect ItemRect(GameHarness& h, int i) {
    engine::Transform* content = h.Find("CanvasUI/ScrollView/Viewport/Content")->transform;
    return content->GetChild(i)->gameObject->GetComponent<engine::RectTransform>()->GetScreenRect();
}

engine::ScrollRect* Scroll(GameHarness& h) { return h.Find("CanvasUI/ScrollView")->GetComponent<engine::ScrollRect>(); }

}  // namespace

TEST(UiLayout, VerticalListOfThirtyItemsStacksAndSizesItsContent) {
    GameHarness h(Fixture());
    h.LoadScene("Lists");
    FillList(h);
    auto* content = h.Find("CanvasUI/ScrollView/Viewport/Content")->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(content->rect().height, kContentHeight);
    // Samples both ends and the middle. Item 17 has its top at 505 - 1020 = -515, so items far
    // outside the viewport are placed as well.
    for (int i : {0, 1, 17, kItems - 1}) {
        engine::Rect r = ItemRect(h, i);
        EXPECT_FLOAT_EQ(r.yMax(), kViewTop - 5 - 60 * i) << i;
        EXPECT_FLOAT_EQ(r.height, 50) << i;
        EXPECT_FLOAT_EQ(r.x, 445) << i;     // left padding
        EXPECT_FLOAT_EQ(r.width, 390) << i; // width controlled: view minus padding
    }
    // Hidden id texts and code-set texts are read back like any text, and dumped.
    EXPECT_EQ(h.Text("CanvasUI/ScrollView/Viewport/Content/ListItem(Clone)/t_id").value_or(""), "0");

    // Deactivated items leave no gap; the content shrinks with them.
    content->gameObject->transform->GetChild(0)->gameObject->SetActive(false);
    h.Step(1);
    // Item 1 moves up one step of 60, from 445 to 505, into the place of item 0.
    EXPECT_FLOAT_EQ(ItemRect(h, 1).yMax(), kViewTop - 5);
    EXPECT_FLOAT_EQ(content->rect().height, kContentHeight - 60);

    auto dump = h.Dump();
    // Both start false, so an object absent from the dump fails the checks below.
    bool sawCanvas = false, sawTitle = false;
    for (auto& o : dump["objects"]) {
        if (o["path"] == "CanvasUI") sawCanvas = o.value("canvasEnabled", false);
        if (o["path"] == "CanvasUI/Title") sawTitle = o.value("text", std::string()) == "Флот";
    }
    EXPECT_TRUE(sawCanvas);
    EXPECT_TRUE(sawTitle);
}

namespace {
// Makes one change from inside Update, as game code does.
class ChangeInUpdate : public engine::Component {
public:
    std::function<void()> change;
    void Update() override {
        if (!change) return;
        // Taken out and cleared before the call, so the change runs once, and a callback that sets
        // a new change does not have it wiped afterwards.
        auto c = std::move(change);
        change = nullptr;
        c();
    }
};
}  // namespace

TEST(UiLayout, AnUnchangedCanvasIsNotLaidOutAgainAndAChangeIsLaidOutInItsOwnFrame) {
    auto item = [](GameHarness& h, int i) {
        return h.Find("CanvasUI/ScrollView/Viewport/Content")->transform->GetChild(i)->gameObject;
    };
    // Item 1 starts with its top at 505 - 60 = 445. Growing item 0 from 50 to 80 puts it at 415,
    // spacing 20 puts it at 435, hiding item 0 puts it at 505, and a move by hand is overruled,
    // leaving 445.
    struct Case {
        const char* what;
        std::function<void(GameHarness&)> change;
        float secondTop;      // yMax of item 1 after the change
        float contentHeight;
    } cases[] = {
        {"an item grows", [&](GameHarness& h) { item(h, 0)->GetComponent<engine::RectTransform>()->sizeDelta.y = 80; },
         kViewTop - 5 - 90, kContentHeight + 30},
        {"the spacing widens",
         [&](GameHarness& h) { h.Find("CanvasUI/ScrollView/Viewport/Content")->GetComponent<engine::LayoutGroup>()->spacing = 20; },
         kViewTop - 5 - 70, kContentHeight + 10 * (kItems - 1)},
        {"an item is moved by hand",
         [&](GameHarness& h) { item(h, 1)->GetComponent<engine::RectTransform>()->anchoredPosition.y += 33; },
         kViewTop - 5 - 60, kContentHeight},
        {"an item hides", [&](GameHarness& h) { item(h, 0)->SetActive(false); }, kViewTop - 5, kContentHeight - 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case, so the changes do not add up.
        GameHarness h(Fixture());
        h.LoadScene("Lists");
        FillList(h);
        auto* changer = h.Find("CanvasUI")->AddComponent<ChangeInUpdate>();
        h.Step(2);
        // The counter keeps running, so only differences between readings mean anything.
        const uint64_t settled = engine::LayoutGroup::CanvasesLaidOut();
        h.Step(5);
        EXPECT_EQ(engine::LayoutGroup::CanvasesLaidOut(), settled) << "nothing changed, yet a canvas was laid out";
        // Runs inside Update of the next frame, and the single Step below must already show the
        // new layout.
        changer->change = [&] { c.change(h); };
        h.Step(1);
        EXPECT_GT(engine::LayoutGroup::CanvasesLaidOut(), settled);
        EXPECT_FLOAT_EQ(item(h, 1)->GetComponent<engine::RectTransform>()->GetScreenRect().yMax(), c.secondTop);
        auto* content = h.Find("CanvasUI/ScrollView/Viewport/Content")->GetComponent<engine::RectTransform>();
        EXPECT_FLOAT_EQ(content->rect().height, c.contentHeight);
        // Three more quiet frames must not raise the count: positions written by the layout itself
        // may not count as new changes.
        const uint64_t after = engine::LayoutGroup::CanvasesLaidOut();
        h.Step(3);
        EXPECT_EQ(engine::LayoutGroup::CanvasesLaidOut(), after);
    }
}

TEST(UiLayout, DragScrollsTheListAndClampsAtBothEnds) {
    GameHarness h(Fixture());
    h.LoadScene("Lists");
    FillList(h);
    auto* sr = Scroll(h);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1.0f, 1e-4);  // starts at the top

    // Press in the gap between items 3 and 4, move up by 200 pixels.
    h.Drag(640, 450, 640, 250, 10);
    EXPECT_FLOAT_EQ(ItemRect(h, 0).yMax(), kViewTop - 5 + 200);
    // The position runs from 1 at the top to 0 at the bottom over 1800 - 300 = 1500 pixels, so 200
    // pixels leave about 0.867.
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1.0f - 200.0f / (kContentHeight - 300), 1e-4);

    h.Drag(640, 500, 640, -3000, 10);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 0.0f, 1e-4);
    // At the lower end the last item stops 5 above the viewport's edge, which is the bottom
    // padding.
    EXPECT_FLOAT_EQ(ItemRect(h, kItems - 1).y, kViewBottom + 5);

    h.Drag(640, 250, 640, 3000, 10);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1.0f, 1e-4);
    EXPECT_FLOAT_EQ(ItemRect(h, 0).yMax(), kViewTop - 5);

    // Horizontal scrolling is off: a sideways drag moves nothing.
    float x0 = ItemRect(h, 0).x;
    h.Drag(640, 450, 300, 450, 5);
    EXPECT_FLOAT_EQ(ItemRect(h, 0).x, x0);

    sr->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 0.5f, 1e-4);
}

TEST(UiLayout, ItemsOutsideTheViewportAreClippedAndDraggingAnItemCancelsItsClick) {
    GameHarness h(Fixture());
    h.LoadScene("Lists");
    FillList(h);
    std::vector<std::string> ev;
    for (int i : {0, 10}) {
        engine::Transform* content = h.Find("CanvasUI/ScrollView/Viewport/Content")->transform;
        auto* b = content->GetChild(i)->gameObject->GetComponent<engine::Button>();
        std::string n = std::to_string(i);
        b->onPointerDown.AddListener([&ev, n] { ev.push_back(n + ":down"); });
        b->onPointerUp.AddListener([&ev, n] { ev.push_back(n + ":up"); });
        b->onClick.AddListener([&ev, n] { ev.push_back(n + ":click"); });
    }
    // Item 10 lies below the viewport: a tap where it would be does not reach it.
    engine::Rect r10 = ItemRect(h, 10);
    // Guards the premise: the item's top is 505 - 600 = -95, well under the viewport's lower edge
    // at 210.
    ASSERT_LT(r10.yMax(), kViewBottom);
    h.Tap(640, 720 - r10.center().y);
    EXPECT_TRUE(ev.empty());

    // Item 0 is visible: a tap clicks it; a drag that starts on it scrolls instead.
    float y0 = 720 - ItemRect(h, 0).center().y;
    // Item 0 spans 455 to 505, so its centre 480 becomes y 240 from the top.
    h.Tap(640, y0);
    EXPECT_EQ(ev, (std::vector<std::string>{"0:down", "0:up", "0:click"}));
    ev.clear();
    h.Drag(640, y0, 640, y0 - 120, 6);
    // The button still gets its release, but the drag has taken over and no click follows.
    EXPECT_EQ(ev, (std::vector<std::string>{"0:down", "0:up"}));
    EXPECT_FLOAT_EQ(ItemRect(h, 0).yMax(), kViewTop - 5 + 120);
}
