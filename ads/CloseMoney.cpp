/*
 * Wires the panel's close button to a handler that gives dragging back to the map and then hides
 * the panel. Hiding only disables the Canvas component and leaves the object itself active.
 */
#include "ads/CloseMoney.h"

#include "core/MapDragging.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

REGISTER_COMPONENT(CloseMoney);

void CloseMoney::Start() {
    CanvasMoney = engine::GameObject::Find("CanvasMoney");
    engine::GameObject* go = engine::GameObject::Find("CanvasMoney/Panel/Panel/btnClose");
    auto* btn = go ? go->GetComponent<engine::Button>() : nullptr;
    // Without the button there is nothing to listen to, so the error is logged and Close stays
    // unwired.
    if (!btn) {
        engine::Log::Error("CloseMoney: close button \"CanvasMoney/Panel/Panel/btnClose\" is missing");
        return;
    }
    btn->onClick.AddListener([this] { Close(); });
}

void CloseMoney::Close() {
    MapDragging::Set(true);
    if (auto* canvas = CanvasMoney ? CanvasMoney->GetComponent<engine::Canvas>() : nullptr) canvas->enabled = false;
}
