/*
 * Keeps the list of live canvases and answers questions about nesting: visibility, scale and sort
 * order. Each answer is worked out by walking up through parentCanvas() on every call, with
 * nothing cached, so reparenting or switching a canvas takes effect at once. Awake and OnDestroy
 * maintain the list, which lives in the engine context.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Context.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"

namespace engine {

REGISTER_COMPONENT(Canvas);

namespace {
struct Live {
    std::vector<Canvas*> all;
};
std::vector<Canvas*>& Registry() { return Context::Get().State<Live>().all; }
}  // namespace

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::Awake() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDestroy() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::Deserialize(const Settings& s) {
    s.Read("sortingOrder", sortingOrder);
    s.Read("overrideSorting", overrideSorting);
    s.Read("referenceResolution", referenceResolution);
    s.Read("match", matchWidthOrHeight);
    // Both keys set the same field, and this one wins when a scene gives both.
    s.Read("matchWidthOrHeight", matchWidthOrHeight);
    s.Read("scaleFactor", constantScaleFactor);
    std::string mode = s.String("scaleMode", "");
    if (mode == "ConstantPixelSize") scaleMode = ScaleMode::ConstantPixelSize;
    else if (mode == "ScaleWithScreenSize") scaleMode = ScaleMode::ScaleWithScreenSize;
}

void Canvas::DumpExtra(nlohmann::json& j) const { j["canvasEnabled"] = enabled; }

Canvas* Canvas::parentCanvas() const {
    Transform* p = gameObject->transform->parent();
    // The search starts at the parent, since starting on this object could find this canvas itself
    // and the walks upward would never end.
    return p ? p->gameObject->GetComponentInParent<Canvas>() : nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = c->parentCanvas()) c = p;
    return c;
}

bool Canvas::IsDrawn() const {
    if (!gameObject->activeInHierarchy()) return false;
    for (const Canvas* c = this; c; c = c->parentCanvas())
        if (!c->enabled) return false;
    return true;
}

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    while (const Canvas* p = root->parentCanvas()) root = p;
    if (root->scaleMode == ScaleMode::ConstantPixelSize) return root->constantScaleFactor > 0 ? root->constantScaleFactor : 1.0f;
    if (root->referenceResolution.x <= 0 || root->referenceResolution.y <= 0 || Screen::width <= 0 ||
        Screen::height <= 0)
        return 1.0f;
    float m = std::clamp(root->matchWidthOrHeight, 0.0f, 1.0f);
    float lw = std::log2(Screen::width / root->referenceResolution.x);
    float lh = std::log2(Screen::height / root->referenceResolution.y);
    // Averaging in log space balances the axes: a 2560x720 screen on a 1280x720 reference has logs
    // 1 and 0, so match 0.5 gives 2^0.5, about 1.41.
    return std::pow(2.0f, lw + (lh - lw) * m);
}

int Canvas::renderOrder() const {
    const Canvas* c = this;
    // Stops at the nearest canvas with overrideSorting, or at the root. A plain canvas inside a
    // root of order 3 answers 3, whatever its own sortingOrder.
    while (!c->overrideSorting) {
        const Canvas* p = c->parentCanvas();
        if (!p) break;
        c = p;
    }
    return c->sortingOrder;
}

}  // namespace engine
