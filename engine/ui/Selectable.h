#pragma once
// Base of interactive controls: interactable flag and the colour tint of the
// target graphic (normal / highlighted / pressed / disabled, multiplied onto
// the graphic's colour). A control is usable only while interactable, enabled,
// active and on a drawn canvas.
//
// Scene settings: "interactable" bool (default true), "targetGraphic" child path
// of the graphic ("" = the Graphic on this object), "normalColor",
// "highlightedColor", "pressedColor", "disabledColor", "transition" "ColorTint" | "None".
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;
class Canvas;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Graphic* targetGraphic = nullptr;
    ColorBlock colors;
    Transition transition = Transition::ColorTint;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void Deserialize(const Settings& s) override;

    // Interactable, enabled, active and its canvas drawn.
    bool IsInteractable() const;
    // The canvas this control sits on is drawn (logs and false otherwise is the caller's job).
    bool IsOnDrawnCanvas() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void ApplyTint();
    // Checks a scripted click: false, with a log line naming why, when refused.
    // Why a scripted click is refused ("" when it is taken).
    std::string ScriptedClickRefusal() const;

private:
    std::string targetGraphicPath_;
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace engine
