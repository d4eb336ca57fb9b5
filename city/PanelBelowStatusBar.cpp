/*
 * Start records the panel's original position and how far its children rise above it; Fit derives
 * scale and position from these and the current screen size. Since Fit works from home_ and not
 * from the present position, the panel returns to its place when the screen grows again. An
 * unsuitable panel leaves rect_ null, which makes Fit do nothing.
 */
#include "city/PanelBelowStatusBar.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

REGISTER_COMPONENT(PanelBelowStatusBar);

void PanelBelowStatusBar::Deserialize(const engine::Settings& s) {
    s.Read("top", top);
    s.Read("margin", margin);
}

void PanelBelowStatusBar::Start() {
    rect_ = GetComponent<engine::RectTransform>();
    if (!rect_ || rect_->anchorMin.y != rect_->anchorMax.y || !rect_->canvas()) {
        engine::Log::Warning("PanelBelowStatusBar on " + gameObject->Path() + ": needs a panel with a fixed height on a canvas");
        rect_ = nullptr;
        return;
    }
    home_ = rect_->anchoredPosition;
    // Dividing by the scale turns canvas units into the panel's own; the lower bound prevents a
    // division by zero.
    const float scale = std::max(transform()->localScale.y, 1e-3f);
    const float ownTop = rect_->GetCanvasRect().yMax();
    // Dialogs on their own canvas (with the shade they spread over the screen) do not count.
    for (engine::Transform* child : transform()->children())
        if (auto* r = child->gameObject->GetComponent<engine::RectTransform>();
            r && !child->gameObject->GetComponent<engine::Canvas>())
            overhang_ = std::max(overhang_, (r->GetCanvasRect().yMax() - ownTop) / scale);
    Fit();
}

void PanelBelowStatusBar::LateUpdate() { Fit(); }

void PanelBelowStatusBar::Fit() {
    if (!rect_) return;
    const float unitsPerPixel = 1.0f / std::max(rect_->canvas()->scaleFactor(), 1e-3f);
    const float height = engine::Screen::height * unitsPerPixel;  // the canvas, in its units
    const engine::Rect r = rect_->rect();                           // about the pivot, unscaled
    const float need = r.height + overhang_;
    const float room = height - top - margin;
    // With height 600, top 104 and margin 8 the room is 488, so a need of 610 gives a scale of
    // 0.8.
    const float s = need > room && need > 0 ? std::max(room, 0.0f) / need : 1.0f;
    // The pivot's height above the canvas' bottom is the anchor's plus the position.
    const float anchor = height * rect_->anchorMin.y;
    // At this position the scaled top edge, overhang included, just reaches the reserved strip.
    const float highest = height - top - s * (r.yMax() + overhang_) - anchor;
    const engine::Vector2 at{home_.x, std::min(home_.y, highest)};
    engine::Vector3& scale = transform()->localScale;
    // Skips Touch in frames where nothing has changed.
    if (at == rect_->anchoredPosition && scale.x == s && scale.y == s) return;
    rect_->anchoredPosition = at;
    scale = {s, s, scale.z};
    transform()->Touch();
}
