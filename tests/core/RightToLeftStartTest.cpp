#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/HarnessFixture.h"

using engine::PersistentStore;
using engine::testing::GameHarness;

// On a device set to Arabic a fresh game starts in Arabic, and reads from the right: every Arabic text told to
// sit at the left of its frame ends at the frame's right edge, while the Latin and number texts keep their side.
TEST(RightToLeftStartTest, AnArabicDeviceStartsTheGameInArabicReadFromTheRight) {
    GameHarness h(testsupport::Options().Language("Arabic"));
    h.LoadScene("1_StrategicMap");
    h.Step(10);  // the first start reloads the map once
    ASSERT_EQ(PersistentStore::GetString("langfile"), "arabic");
    int rightToLeft = 0, leftToRight = 0;
    std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* go) {
        if (!go->activeSelf()) return;
        auto* text = go->GetComponent<engine::Text>();
        const int column = text ? static_cast<int>(text->alignment) % 3 : -1;
        if (text && column == 0 && !text->text.empty() && text->fontSize > 0) {
            const auto& v = text->GetLocalVertices();
            const engine::Rect box = engine::RectTransform::LocalRectOf(go);
            if (!v.empty() && box.width > 0) {
                float lo = 1e9f, hi = -1e9f;
                for (const auto& x : v) lo = std::min(lo, x.position.x), hi = std::max(hi, x.position.x);
                SCOPED_TRACE(go->Path() + " \"" + text->text + "\"");
                const float leftGap = lo - box.x, rightGap = box.x + box.width - hi;
                if (engine::TextLayout::ReadsRightToLeft(engine::TextLayout::DecodeUtf8(text->text))) {
                    EXPECT_NEAR(rightGap, 0.0f, 3.0f);
                    ++rightToLeft;
                } else {
                    EXPECT_LT(leftGap, rightGap);
                    ++leftToRight;
                }
            }
        }
        for (engine::Transform* child : go->transform->children()) walk(child->gameObject);
    };
    for (engine::GameObject* root : h.runtime().scene().roots()) walk(root);
    EXPECT_GE(rightToLeft, 5);
    EXPECT_GE(leftToRight, 1);  // the purse and the score
}
