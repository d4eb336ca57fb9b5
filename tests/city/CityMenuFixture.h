#pragma once
// Small scenes holding only the city menu overlay and its panels, under the
// scene names the overlay behaves differently in.
#include <string>

#include "city/PanelSwitch.h"
#include "engine/store/PersistentStore.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Canvas.h"

namespace citytest {

inline engine::testing::HarnessOptions MenuFixture(const std::string& sub = "") {
    engine::testing::HarnessOptions o;
    o.contentRoot = std::string(GALLEYS_TEST_FIXTURES) + "/city/menu" + (sub.empty() ? "" : "/" + sub);
    return o;
}

inline bool CanvasOn(const engine::testing::GameHarness& h, const std::string& path) {
    engine::GameObject* go = h.Find(path);
    auto* canvas = go ? go->GetComponent<engine::Canvas>() : nullptr;
    return canvas && canvas->enabled;
}

inline constexpr const char* kStrip = "CanvasUI/ScrollViewUp/ContentCenter/";

}  // namespace citytest
