/*
 * Passes pointer and scripted presses on to listeners, leaving the pressed state to Selectable.
 */
#include "engine/ui/Button.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

REGISTER_COMPONENT(Button);

void Button::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(e);
    if (onAnyPress) onAnyPress(*this);
    onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
    // A press always gets its release, even if the button was switched off meanwhile.
    bool wasPressed = isPressed();
    // The pressed state is read before this call because the base handler may clear it.
    Selectable::OnPointerUp(e);
    if (wasPressed) onPointerUp.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

bool Button::OnScriptedClick(std::string& refusal) {
    // An empty refusal means the click may go ahead. The events then fire in the order of a real
    // click, without passing through Selectable's pointer handlers.
    refusal = ScriptedClickRefusal();
    if (!refusal.empty()) return false;
    detail::ListenerScope scope("Button click on \"" + gameObject->Path() + "\"");
    if (onAnyPress) onAnyPress(*this);
    onPointerDown.Invoke();
    onPointerUp.Invoke();
    onClick.Invoke();
    return true;
}

}  // namespace engine
