#pragma once
// The rectangle of a UI object, relative to its parent's rectangle (or the
// canvas). Units are canvas units (reference pixels); Canvas::scaleFactor()
// turns them into screen pixels. The object's Transform localPosition (x, y)
// adds to anchoredPosition and its localScale scales the rectangle about the
// pivot (children included); rotation is ignored.
//
// Scene settings: "anchorMin" [x, y] (default [0.5, 0.5]), "anchorMax" [x, y]
// (default [0.5, 0.5]), "pivot" [x, y] (default [0.5, 0.5]), "anchoredPosition"
// [x, y], "sizeDelta" [w, h] (default [100, 100]); shortcut "stretch": true sets
// anchors to [0, 0]..[1, 1] and sizeDelta to [0, 0].
#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    void Deserialize(const Settings& s) override;

    // Rectangle relative to the pivot, in canvas units.
    Rect rect() const;
    // Rectangle in screen pixels, origin bottom left (scale of the transforms included).
    Rect GetScreenRect() const;
    // Rectangle in the canvas' units, origin at the canvas' bottom left.
    Rect GetCanvasRect() const;
    // Screen pixels per canvas unit for this object (canvas scale times localScale).
    float ScreenScale() const;

    // The canvas this object is drawn on (nearest in the parents, itself included).
    Canvas* canvas() const;
    // The parent's RectTransform, or nullptr at the canvas root / outside UI.
    RectTransform* parentRect() const;

    void SetSizeWithCurrentAnchors(int axis, float size);  // 0 = x, 1 = y
    // Sets anchors, sizeDelta and position so the rect is `size` at `inset` from a parent edge.
    void SetInsetAndSizeFromParentEdge(int edge, float inset, float size);  // 0 left, 1 right, 2 top, 3 bottom
    void Stretch();  // anchors 0..1, sizeDelta 0, position 0

    // Finds or adds the object's RectTransform.
    static RectTransform* Of(GameObject* go);

    // The same for any object under a canvas, with or without a RectTransform
    // (one without is a full stretch of its parent).
    static Rect LocalRectOf(const GameObject* go);
    static Rect ScreenRectOf(const GameObject* go);
    // screenPoint = offset + scale * localPoint (local: relative to the pivot, canvas units).
    static void ScreenMapOf(const GameObject* go, Vector2& offset, Vector2& scale);
};

}  // namespace engine
