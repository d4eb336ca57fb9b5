/*
 * Wires a configurable close button at start; a tap hides the object this component sits on.
 */
#include "city/ClosePanel.h"

#include "engine/ui/Button.h"
#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(ClosePanel);

void ClosePanel::Deserialize(const engine::Settings& s) { s.Read("button", button); }

void ClosePanel::Start() {
    // A path from the settings is used as it stands, not relative to the panel. Without one, a
    // panel at "CanvasShop" looks for "CanvasShop/Panel/Panel/btnClose".
    std::string path = button.empty() ? gameObject->Path() + "/Panel/Panel/btnClose" : button;
    engine::GameObject* go = engine::GameObject::Find(path);
    auto* btn = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!btn) {
        engine::Log::Error("ClosePanel: close button \"" + path + "\" is missing");
        return;
    }
    btn->onClick.AddListener([this] { Close(); });
}

void ClosePanel::Close() {
    PanelSwitch::SetMapDragging(true);
    PanelSwitch::Show(gameObject, false);
}
