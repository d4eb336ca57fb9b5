#include "settings/CloseSystemSettings.h"

#include "city/PanelSwitch.h"
#include "core/StoreKeys.h"
#include "engine/ui/Button.h"

REGISTER_COMPONENT(CloseSystemSettings);

using engine::GameObject;
using engine::Log;

namespace {
GameObject* FindObject(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    if (!go) Log::Error("CloseSystemSettings: \"" + path + "\" is missing");
    return go;
}

engine::Button* FindButton(const std::string& path) {
    GameObject* go = FindObject(path);
    auto* b = go ? go->GetComponent<engine::Button>() : nullptr;
    if (go && !b) Log::Error("CloseSystemSettings: \"" + path + "\" is not a button");
    return b;
}
}  // namespace

void CloseSystemSettings::Start() {
    const std::string p = "CanvasSystemSettings/Panel/Panel/";
    CanvasSystemSettings = FindObject("CanvasSystemSettings");
    CanvasAudio = FindObject(p + "CanvasAudio");
    CanvasResetAll = FindObject(p + "CanvasResetAll");
    btnClose = FindButton(p + "btnClose");
    btnCloseAudio = FindButton(p + "CanvasAudio/Panel/btnCloseAudio");
    btnCloseResetAll = FindButton(p + "CanvasResetAll/Panel/btnCloseResetAll");
    if (btnClose) btnClose->onClick.AddListener([this] { CloseSettings(); });
    if (btnCloseAudio) btnCloseAudio->onClick.AddListener([this] { CloseAudio(); });
    if (btnCloseResetAll) btnCloseResetAll->onClick.AddListener([this] { CloseResetAll(); });
}

void CloseSystemSettings::CloseSettings() {
    PanelSwitch::SetMapDragging(true);
    PanelSwitch::Show(CanvasSystemSettings, false);
    if (engine::Camera* cam = engine::Camera::main()) {
        engine::Vector3 pos = cam->transform()->position();
        posX = pos.x;
        posZ = pos.z;
        engine::PersistentStore::SetFloat(keys::kMapCameraPosX, posX);
        engine::PersistentStore::SetFloat(keys::kMapCameraPosZ, posZ);
    }
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}

void CloseSystemSettings::CloseAudio() { PanelSwitch::Show(CanvasAudio, false); }

void CloseSystemSettings::CloseResetAll() { PanelSwitch::Show(CanvasResetAll, false); }
