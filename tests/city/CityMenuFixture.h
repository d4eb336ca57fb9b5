#pragma once
// Small scenes holding only the city menu overlay and its panels, under the
// scene names the overlay behaves differently in.
#include <string>

#include "engine/store/PersistentStore.h"
#include "panels/PanelSwitch.h"
#include "tests/support/HarnessFixture.h"

namespace citytest {

using testsupport::CanvasOn;

inline testsupport::Options MenuFixture(const std::string& sub = "") {
    return testsupport::Options::Fixture("city/menu" + (sub.empty() ? "" : "/" + sub));
}

inline constexpr const char* kStrip = "CanvasUI/ScrollViewUp/ContentCenter/";

}  // namespace citytest
