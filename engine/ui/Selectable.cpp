/*
 * Keeps a control's target graphic tinted to match its state. Pointer handlers record the pressed
 * and hovered flags and retint at once. LateUpdate retints again, so direct writes to interactable
 * or colors show up without a setter. Deserialize only stores the graphic's path; Awake resolves
 * it, so settings must be read before Awake.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Deserialize(const Settings& s) {
    s.Read("interactable", interactable);
    s.Read("targetGraphic", targetGraphicPath_);
    s.Read("normalColor", colors.normalColor);
    s.Read("highlightedColor", colors.highlightedColor);
    s.Read("pressedColor", colors.pressedColor);
    s.Read("disabledColor", colors.disabledColor);
    std::string t = s.String("transition", "");
    if (t == "None") transition = Transition::None;
    else if (t == "ColorTint") transition = Transition::ColorTint;
}

void Selectable::Awake() {
    if (!targetGraphic) {
        if (!targetGraphicPath_.empty()) {
            if (Transform* t = gameObject->transform->Find(targetGraphicPath_))
                targetGraphic = t->gameObject->GetComponent<Graphic>();
            else
                Log::Warning(TypeName() + " on \"" + gameObject->Path() + "\": no target graphic \"" +
                             targetGraphicPath_ + "\"");
        }
        // Also reached when the path led nowhere or to an object without a Graphic.
        if (!targetGraphic) targetGraphic = gameObject->GetComponent<Graphic>();
    }
    ApplyTint();
}

void Selectable::Start() { ApplyTint(); }

void Selectable::LateUpdate() { ApplyTint(); }

bool Selectable::IsOnDrawnCanvas() const {
    Canvas* c = gameObject->GetComponentInParent<Canvas>();
    return c && c->IsDrawn();
}

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled() && IsOnDrawnCanvas(); }

void Selectable::ApplyTint() {
    if (!targetGraphic || transition != Transition::ColorTint) return;
    // The first match wins: a control with interactable off shows disabledColor even while
    // pressed, and pressing hides the hover colour.
    const Color& c = !interactable ? colors.disabledColor
                     : pressed_    ? colors.pressedColor
                     : hovered_    ? colors.highlightedColor
                                   : colors.normalColor;
    // LateUpdate comes through here too, so a fade is requested only when the tint differs.
    if (!(targetGraphic->tint() == c)) targetGraphic->CrossFadeColor(c);
}

std::string Selectable::ScriptedClickRefusal() const {
    if (!isActiveAndEnabled()) return std::string(TypeName()) + " is switched off";
    if (!IsOnDrawnCanvas()) return "is on a hidden canvas";
    if (!interactable) return std::string(TypeName()) + " is not interactable";
    return "";
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without checking IsInteractable, so a control disabled in mid-press does not stay
    // pressed after release.
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyTint();
}

}  // namespace engine
