/*
 * Finds the message box and its close button at start, and on a tap frees the map and switches the
 * box's canvas off.
 */
#include "city/CloseMessage.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(CloseMessage);

void CloseMessage::Start() {
    CanvasMessage = engine::GameObject::Find("CanvasMessage");
    engine::GameObject* btn = engine::GameObject::Find("CanvasMessage/Panel/Panel/btnClose");
    auto* button = btn ? btn->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Warning("CloseMessage: no button \"CanvasMessage/Panel/Panel/btnClose\"");
        return;
    }
    button->onClick.AddListener([this] { Close(); });
}

void CloseMessage::Close() {
    PanelSwitch::SetMapDragging(true);
    // Only the canvas is disabled, the object itself stays active; a box that was not found is
    // skipped.
    if (auto* canvas = CanvasMessage ? CanvasMessage->GetComponent<engine::Canvas>() : nullptr) canvas->enabled = false;
}
