#pragma once
// A screen-space overlay. `enabled` = drawn and touchable; its own and its
// children's components keep running either way. A canvas inside another is
// drawn and touchable only while every canvas above it is enabled.
//
// Scaling: a root canvas maps its reference resolution (default 1280x720)
// onto the screen like a canvas scaler in "scale with screen size" mode with
// match 0.5: scaleFactor = 2^lerp(log2(w / refW), log2(h / refH), match). The
// canvas' own rectangle is the screen in canvas units (screen / scaleFactor).
// A nested canvas takes its rectangle from its RectTransform like any child.
//
// Order: root canvases draw by sortingOrder (lower first), ties in hierarchy
// order; a nested canvas draws in hierarchy order inside its parent unless
// overrideSorting is set, then it sorts like a root canvas.
//
// Scene settings: "sortingOrder" int, "overrideSorting" bool, "referenceResolution"
// [w, h], "match" float 0 (width) .. 1 (height), "scaleMode" "ScaleWithScreenSize"
// (default) or "ConstantPixelSize" (then "scaleFactor" float, default 1).
// Dump: adds "canvasEnabled".
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas : public Component {
public:
    enum class ScaleMode { ScaleWithScreenSize, ConstantPixelSize };

    int sortingOrder = 0;
    bool overrideSorting = false;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.0f;
    // False keeps the key and pad focus off this canvas's own controls (the
    // battle screen, whose buttons have keys of their own); canvases inside it keep theirs.
    bool keyFocus = true;

    void Awake() override;
    void OnDestroy() override;
    void Deserialize(const Settings& s) override;
    void DumpExtra(nlohmann::json& j) const override;

    // True when this canvas and every canvas above it are enabled and the object is active.
    bool IsDrawn() const;
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    Canvas* parentCanvas() const;
    Canvas* rootCanvas();
    // Screen pixels per canvas unit (of the root canvas).
    float scaleFactor() const;
    // Sorting order that decides drawing and hit order (the root's unless overridden).
    int renderOrder() const;

    // Every live canvas of the running scene, in creation order.
    static const std::vector<Canvas*>& All();
};

}  // namespace engine
