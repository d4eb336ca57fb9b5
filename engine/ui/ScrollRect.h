#pragma once
// A scroll view: dragging moves `content` inside `viewport`, clamped so the
// content never leaves the viewport's edges (no elastic overshoot). The
// viewport clips what is drawn and touched. normalizedPosition (0, 0) shows the
// bottom-left end of the content, (1, 1) the top-right; a vertical list starts at 1.
//
// Scene settings: "content" child path (default "Viewport/Content", else "Content"),
// "viewport" child path (default "Viewport", else this object clips), "horizontal" bool (default true),
// "vertical" bool (default true), "scrollSensitivity" float, "inertia" bool (default false).
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = false;
    float decelerationRate = 0.135f;
    UIEvent<Vector2> onValueChanged;

    void Awake() override;
    void LateUpdate() override;
    void Deserialize(const Settings& s) override;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    void StopMovement() { velocity_ = {0, 0}; }

    // The viewport rectangle in screen pixels (also the clip rectangle).
    Rect ViewportScreenRect() const;

    // Scrolls the least that brings a screen rectangle (pixels) inside the
    // viewport, as far as the content goes: a control reached by keys is shown.
    void ScrollIntoView(const Rect& screenRect);

    // Moves the content back inside the viewport (runs after each layout pass).
    void ClampContent();

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    GameObject* ViewObject() const;
    // Content's bounds (grown to the view's size about its pivot when smaller) and the view's, in screen pixels.
    void Bounds(Rect& content, Rect& view) const;
    // Screen pixels per unit of the content's anchoredPosition.
    float ContentParentScale() const;
    void MoveContentBy(Vector2 screenDelta);
    std::string contentPath_, viewportPath_;
    Vector2 velocity_{0, 0};
    bool dragging_ = false;
    Vector2 dragStartPointer_{0, 0};
    Vector2 dragStartContent_{0, 0};
    Vector2 lastNormalized_{-1, -1};
};

}  // namespace engine
