/*
 * Connects the mission result's close button at start; a click hides the panel and loads the city.
 */
#include "battle/CloseMissionResult.h"

#include "core/Names.h"
#include "engine/ui/Button.h"
#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(CloseMissionResult);

namespace {
constexpr const char* kClose = "CanvasMissionResult/Panel/Panel/btnClose";
}

void CloseMissionResult::Start() {
    engine::GameObject* go = engine::GameObject::Find(kClose);
    auto* btn = go ? go->GetComponent<engine::Button>() : nullptr;
    // Covers both a missing object and one without a Button; no listener is attached then, and the
    // error names the path.
    if (!btn) {
        engine::Log::Error(std::string("CloseMissionResult: close button \"") + kClose + "\" is missing");
        return;
    }
    btn->onClick.AddListener([this] { Close(); });
}

void CloseMissionResult::Close() {
    PanelSwitch::Show("CanvasMissionResult", false);
    engine::SceneManager::LoadScene(scenes::kCity);
}
