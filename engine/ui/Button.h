#pragma once
// A push button: onPointerDown when pressed, onPointerUp when released,
// onClick when released over the same button that took the press.
// Presses and clicks are ignored while the button is not interactable or its
// canvas is hidden; a press that was taken always gets its onPointerUp.
//
// Scene settings: those of Selectable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;
    UIEvent<> onPointerDown;
    UIEvent<> onPointerUp;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    // As a real click would: refused (with a log line) when not interactable or hidden.
    bool OnScriptedClick(std::string& refusal) override;
    // Fires onClick at once when interactable (game code and tests).
    void Press();

    // Called for every button the player presses (pointer down, or a scripted
    // click), before its own handlers: the game's click sound.
    static inline void (*onAnyPress)(Button&) = nullptr;
};

}  // namespace engine
