/*
 * Finds the language picker and its close button at start; a press hides the picker's canvas.
 */
#include "settings/CloseLanguage.h"

#include "engine/ui/Button.h"
#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(CloseLanguage);

void CloseLanguage::Start() {
    CanvasLanguage = engine::GameObject::Find("CanvasLanguage");
    engine::GameObject* go = engine::GameObject::Find("CanvasLanguage/Panel/Panel/btnClose");
    btnClose = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!CanvasLanguage || !btnClose) {
        engine::Log::Error("CloseLanguage: \"CanvasLanguage/Panel/Panel/btnClose\" is missing");
        return;
    }
    btnClose->onClick.AddListener([this] { Close(); });
}

void CloseLanguage::Close() {
    // May come before the hide: whether a panel is still shown is judged after the frame's
    // handlers.
    PanelSwitch::SetMapDragging(true);
    PanelSwitch::Show(CanvasLanguage, false);
}
