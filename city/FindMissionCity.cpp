#include "city/FindMissionCity.h"

#include "city/CanvasUI.h"
#include "city/PanelSwitch.h"
#include "core/StoreKeys.h"

REGISTER_COMPONENT(FindMissionCity);

using engine::GameObject;

void FindMissionCity::Start() {
    engine::Transform* find = transform()->Find("btnFind");
    auto* button = find ? find->gameObject->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Error("FindMissionCity: \"" + gameObject->Path() + "/btnFind\" is missing");
        return;
    }
    button->onClick.AddListener([this] {
        std::string scene = engine::SceneManager::ActiveSceneName();
        if (scene == CanvasUI::kMapScene) FindCityMission();
        else if (scene == CanvasUI::kCityScene) FindTargetMission();
    });
}

void FindMissionCity::FindCityMission() { CentreOn(keys::kMissionCity); }
void FindMissionCity::FindTargetMission() { CentreOn(keys::kMissionTarget); }

bool FindMissionCity::CentreOn(const char* key) {
    std::string name = engine::PersistentStore::GetString(key);
    if (name.empty()) return false;
    GameObject* target = GameObject::Find(name);
    engine::Camera* cam = engine::Camera::main();
    if (!target || !cam) {
        engine::Log::Info("FindMissionCity: \"" + name + "\" is not in this scene");
        return false;
    }
    engine::Vector3 at = target->transform->position();
    engine::Vector3 p = cam->transform()->position();
    cam->transform()->SetPosition({at.x, p.y, at.z});
    PanelSwitch::SetMapDragging(true);
    PanelSwitch::Show("CanvasMission", false);
    return true;
}
