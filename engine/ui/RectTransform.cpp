/*
 * Works out where UI rectangles lie by walking up the parents on each query; no result is stored
 * here, so an edit to an anchor or a Transform shows in the next call. FrameOf and ParentFrame
 * call each other until they reach a root canvas or run out of parents, then each level adds its
 * offset and scale on the way back. Frames are in canvas units, and the screen functions multiply
 * by the canvas' scaleFactor last.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"
#include "engine/ui/Canvas.h"

namespace engine {

REGISTER_COMPONENT(RectTransform);

namespace {
// Local rect (relative to the pivot) and the map from local units to the root
// canvas' units: canvasPoint = offset + scale * local.
struct Frame {
    Rect local;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
};

Frame ScreenFrameInCanvasUnits(const GameObject* go) {
    Canvas* c = go ? go->GetComponentInParent<Canvas>() : nullptr;
    float s = c ? c->scaleFactor() : 1.0f;
    // Keeps the divisions below valid. With s = 2, a screen 1920 pixels wide gives 960 units.
    if (s <= 0) s = 1;
    Frame f;
    f.local = {0, 0, Screen::width / s, Screen::height / s};
    return f;
}

Frame FrameOf(const GameObject* go);

// The frame the object's anchors refer to: the nearest parent with a RectTransform
// or a canvas, or the screen.
Frame ParentFrame(const GameObject* go) {
    // Parents with neither component are stepped over, so their own position and scale do not
    // enter the result.
    Transform* p = go->transform->parent();
    while (p) {
        GameObject* pg = p->gameObject;
        if (pg->GetComponent<RectTransform>() || pg->GetComponent<Canvas>()) return FrameOf(pg);
        p = p->parent();
    }
    return ScreenFrameInCanvasUnits(go);
}

Frame FrameOf(const GameObject* go) {
    Canvas* own = go->GetComponent<Canvas>();
    if (own && own->isRootCanvas()) return ScreenFrameInCanvasUnits(go);
    Frame parent = ParentFrame(go);
    const RectTransform* rt = go->GetComponent<RectTransform>();
    Vector2 aMin{0, 0}, aMax{1, 1}, pivot{0.5f, 0.5f}, pos{0, 0}, delta{0, 0};
    if (rt) {
        aMin = rt->anchorMin;
        aMax = rt->anchorMax;
        pivot = rt->pivot;
        pos = rt->anchoredPosition;
        delta = rt->sizeDelta;
    }
    const Vector3& lp = go->transform->localPosition;
    const Vector3& ls = go->transform->localScale;
    Vector2 pSize = parent.local.size();
    Vector2 pMin{parent.local.x, parent.local.y};
    Vector2 anchorMinPos = pMin + aMin * pSize;
    Vector2 anchorMaxPos = pMin + aMax * pSize;
    // In a parent 200 wide, anchors 0 to 1 and a sizeDelta of -20 give a width of 180; with equal
    // anchors the size is sizeDelta alone.
    Vector2 size = (aMax - aMin) * pSize + delta;
    Vector2 pivotPos = anchorMinPos + (anchorMaxPos - anchorMinPos) * pivot + pos + Vector2(lp.x, lp.y);
    Frame f;
    f.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // pivotPos is in the parent's local units, so the parent's scale applies to it. The object's
    // own scale goes into f.scale alone, which keeps the pivot fixed.
    f.offset = parent.offset + parent.scale * pivotPos;
    f.scale = parent.scale * Vector2(ls.x, ls.y);
    return f;
}

// A negative scale swaps the two corners, so the minimum and absolute difference are needed to
// keep the size from going negative.
Rect MapRect(const Frame& f) {
    Vector2 a = f.offset + f.scale * Vector2(f.local.x, f.local.y);
    Vector2 b = f.offset + f.scale * Vector2(f.local.xMax(), f.local.yMax());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}
}  // namespace

void RectTransform::Deserialize(const Settings& s) {
    // Runs first so that anchors or a sizeDelta given beside it override the stretch.
    if (s.Bool("stretch", false)) Stretch();
    s.Read("anchorMin", anchorMin);
    s.Read("anchorMax", anchorMax);
    s.Read("pivot", pivot);
    s.Read("anchoredPosition", anchoredPosition);
    s.Read("sizeDelta", sizeDelta);
}

Rect RectTransform::rect() const { return FrameOf(gameObject).local; }

Rect RectTransform::GetCanvasRect() const { return MapRect(FrameOf(gameObject)); }

Rect RectTransform::GetScreenRect() const { return ScreenRectOf(gameObject); }

float RectTransform::ScreenScale() const {
    Frame f = FrameOf(gameObject);
    Canvas* c = canvas();
    float s = c ? c->scaleFactor() : 1.0f;
    return s * std::fabs(f.scale.y);
}

Canvas* RectTransform::canvas() const { return gameObject->GetComponentInParent<Canvas>(); }

RectTransform* RectTransform::parentRect() const {
    Transform* p = gameObject->transform->parent();
    return p ? p->gameObject->GetComponent<RectTransform>() : nullptr;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    axis = axis ? 1 : 0;
    GameObject* pg = gameObject->transform->parent() ? gameObject->transform->parent()->gameObject : nullptr;
    float parentSize = pg ? FrameOf(pg).local.size()[axis] : ScreenFrameInCanvasUnits(gameObject).local.size()[axis];
    // sizeDelta is what the size has beyond the anchor span: in a parent 200 wide with anchors
    // 0.25 and 0.75, a size of 150 stores 50. The pivot stays where it is.
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(int edge, float inset, float size) {
    int axis = (edge == 2 || edge == 3) ? 1 : 0;
    bool end = edge == 2 || edge == 1;
    float anchor = end ? 1.0f : 0.0f;
    anchorMin[axis] = anchor;
    anchorMax[axis] = anchor;
    sizeDelta[axis] = size;
    // The position is that of the pivot, measured inwards from the edge. For the right edge, inset
    // 10, size 100 and pivot 0.5 give -60, which puts the right side at -10.
    anchoredPosition[axis] = end ? -inset - size * (1.0f - pivot[axis]) : inset + size * pivot[axis];
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

Rect RectTransform::LocalRectOf(const GameObject* go) { return FrameOf(go).local; }

Rect RectTransform::ScreenRectOf(const GameObject* go) {
    Rect r = MapRect(FrameOf(go));
    Canvas* c = go->GetComponentInParent<Canvas>();
    float s = c ? c->scaleFactor() : 1.0f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

void RectTransform::ScreenMapOf(const GameObject* go, Vector2& offset, Vector2& scale) {
    Frame f = FrameOf(go);
    Canvas* c = go->GetComponentInParent<Canvas>();
    float s = c ? c->scaleFactor() : 1.0f;
    offset = f.offset * s;
    scale = f.scale * s;
}

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

}  // namespace engine
