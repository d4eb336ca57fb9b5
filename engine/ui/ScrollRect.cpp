/*
 * Scrolls a content rectangle behind a viewport by editing the content's anchoredPosition, while
 * all measuring is done on screen rectangles in pixels. Drags, the glide after a drag and
 * ScrollIntoView pass a pixel offset to MoveContentBy, which drops the locked axes, converts to
 * canvas units and ends in ClampContent. ClampContent pulls the content back to the view's edges
 * and raises onValueChanged. The normalized setters write the position directly, so a change made
 * there is reported by the next ClampContent.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"
#include "engine/time/Time.h"

namespace engine {

REGISTER_COMPONENT(ScrollRect);

void ScrollRect::Deserialize(const Settings& s) {
    s.Read("content", contentPath_);
    s.Read("viewport", viewportPath_);
    s.Read("horizontal", horizontal);
    s.Read("vertical", vertical);
    s.Read("inertia", inertia);
    s.Read("decelerationRate", decelerationRate);
}

// References set beforehand are kept. The viewport is resolved first because the default content
// is looked up beneath it.
void ScrollRect::Awake() {
    if (!viewport) {
        Transform* t = gameObject->transform->Find(viewportPath_.empty() ? "Viewport" : viewportPath_);
        if (t) viewport = RectTransform::Of(t->gameObject);
        else if (!viewportPath_.empty())
            Log::Warning("ScrollRect on \"" + gameObject->Path() + "\": no viewport \"" + viewportPath_ + "\"");
    }
    if (!content) {
        Transform* t = nullptr;
        if (!contentPath_.empty()) t = gameObject->transform->Find(contentPath_);
        else if (viewport) t = viewport->gameObject->transform->Find("Content");
        // The fallbacks run only without a configured path, so a mistyped path ends in the warning
        // rather than in some other object.
        if (!t && contentPath_.empty()) t = gameObject->transform->Find("Viewport/Content");
        if (!t && contentPath_.empty()) t = gameObject->transform->Find("Content");  // a view without a viewport
        if (t) content = RectTransform::Of(t->gameObject);
        else
            Log::Warning("ScrollRect on \"" + gameObject->Path() + "\": no content \"" +
                         (contentPath_.empty() ? std::string("Content") : contentPath_) + "\"");
    }
}

GameObject* ScrollRect::ViewObject() const { return viewport ? viewport->gameObject : gameObject; }

Rect ScrollRect::ViewportScreenRect() const { return RectTransform::ScreenRectOf(ViewObject()); }

// Pixels per unit of anchoredPosition, which is measured in the parent's space, so the content's
// own localScale must not count. Callers divide by this, hence 1 instead of 0.
float ScrollRect::ContentParentScale() const {
    if (!content) return 1.0f;
    Transform* p = content->gameObject->transform->parent();
    if (!p) return 1.0f;
    Vector2 off, scale;
    RectTransform::ScreenMapOf(p->gameObject, off, scale);
    return std::fabs(scale.y) > 0 ? std::fabs(scale.y) : 1.0f;
}

// Needs content. On return c is at least as large as v on both axes. With a view at y 0 to 400 and
// content at 300 to 400 with pivot y 1, diff is 300 and c becomes 0 to 400, so short content
// counts as resting at the top.
void ScrollRect::Bounds(Rect& c, Rect& v) const {
    v = ViewportScreenRect();
    c = content->GetScreenRect();
    // Content smaller than the view behaves as if it filled the view about its pivot.
    for (int axis = 0; axis < 2; ++axis) {
        float cs = axis ? c.height : c.width, vs = axis ? v.height : v.width;
        if (cs >= vs) continue;
        float diff = vs - cs, pivot = content->pivot[axis];
        if (axis) { c.y -= diff * pivot; c.height = vs; }
        else { c.x -= diff * pivot; c.width = vs; }
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    if (!content) return {0, 0};
    Rect c, v;
    Bounds(c, v);
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float cmin = axis ? c.y : c.x, vmin = axis ? v.y : v.x;
        float cs = axis ? c.height : c.width, vs = axis ? v.height : v.width;
        // Nothing to scroll here, and dividing by the near-zero difference would blow up, so the
        // answer is just one end or the other.
        if (cs - vs <= 0.001f) out[axis] = vmin > cmin + 0.001f ? 1.0f : 0.0f;
        else out[axis] = (vmin - cmin) / (cs - vs);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float t) {
    if (!content) return;
    Rect c, v;
    Bounds(c, v);
    float hidden = c.width - v.width;
    // Inverse of normalizedPosition: with 600 pixels hidden, t = 0.25 puts the content's left edge
    // 150 pixels left of the view's.
    float wantMin = v.x - std::clamp(t, 0.0f, 1.0f) * std::max(0.0f, hidden);
    content->anchoredPosition.x += (wantMin - c.x) / ContentParentScale();
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
    if (!content) return;
    Rect c, v;
    Bounds(c, v);
    float hidden = c.height - v.height;
    float wantMin = v.y - std::clamp(t, 0.0f, 1.0f) * std::max(0.0f, hidden);
    content->anchoredPosition.y += (wantMin - c.y) / ContentParentScale();
}

void ScrollRect::ClampContent() {
    if (!content) return;
    Rect c, v;
    Bounds(c, v);
    Vector2 offset{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        float cmin = axis ? c.y : c.x, cmax = axis ? c.yMax() : c.xMax();
        float vmin = axis ? v.y : v.x, vmax = axis ? v.yMax() : v.xMax();
        // One edge per axis is enough: c is never smaller than v, so closing a gap at one side
        // cannot open one at the other.
        if (cmin > vmin) offset[axis] = vmin - cmin;
        else if (cmax < vmax) offset[axis] = vmax - cmax;
    }
    if (offset.x != 0 || offset.y != 0) {
        content->anchoredPosition += offset / ContentParentScale();
        velocity_ = {0, 0};
    }
    Vector2 n = normalizedPosition();
    if (lastNormalized_.x >= 0 && (std::fabs(n.x - lastNormalized_.x) > 1e-5f || std::fabs(n.y - lastNormalized_.y) > 1e-5f))
        onValueChanged.Invoke(n);
    lastNormalized_ = n;
}

void ScrollRect::ScrollIntoView(const Rect& r) {
    if (!content) return;
    const Rect view = ViewportScreenRect();
    Vector2 d{0, 0};
    if (r.width >= view.width || r.x < view.x) d.x = view.x - r.x;
    else if (r.xMax() > view.xMax()) d.x = view.xMax() - r.xMax();
    // Screen y points up, so the top is yMax. For a view at 0 to 400 and r at 450 to 500, d.y is
    // -100 and the content moves down.
    if (r.height >= view.height || r.yMax() > view.yMax()) d.y = view.yMax() - r.yMax();  // its top first
    else if (r.y < view.y) d.y = view.y - r.y;
    if (d.x != 0 || d.y != 0) MoveContentBy(d);
}

void ScrollRect::MoveContentBy(Vector2 d) {
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    content->anchoredPosition += d / ContentParentScale();
    ClampContent();
}

void ScrollRect::LateUpdate() {
    if (!content || dragging_ || !inertia) return;
    if (velocity_.x == 0 && velocity_.y == 0) return;
    float dt = Time::unscaledDeltaTime;
    // The rate is the share of speed kept after one second, so the slowdown does not depend on
    // frame rate.
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity_.x) < 1 && std::fabs(velocity_.y) < 1) velocity_ = {0, 0};
    MoveContentBy(velocity_ * dt);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content || !isActiveAndEnabled()) return;
    dragging_ = true;
    velocity_ = {0, 0};
    // From the press, so the content stays under the finger across the drag threshold.
    dragStartPointer_ = e.pressPosition;
    Rect r = content->GetScreenRect();
    dragStartContent_ = {r.x, r.y};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!content || !dragging_ || !isActiveAndEnabled()) return;
    // Follow the pointer from where the drag began (clamped), not by summing deltas.
    Rect r = content->GetScreenRect();
    // Overshoot is not stored in the content: after pulling 50 pixels past an end, the pointer
    // must come back those 50 before the content moves again.
    Vector2 want = dragStartContent_ + (e.position - dragStartPointer_);
    Vector2 d = want - Vector2(r.x, r.y);
    MoveContentBy(d);
    float dt = Time::unscaledDeltaTime;
    // Set after the move, since ClampContent may have zeroed it; LateUpdate glides on from this
    // once dragging_ is cleared.
    if (dt > 0) velocity_ = Vector2(horizontal ? e.delta.x : 0, vertical ? e.delta.y : 0) / dt;
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

}  // namespace engine
