/*
 * Wires the settings panel's three close buttons, each on its own, so one missing button leaves
 * the others working. The audio and reset buttons just hide their sub-panel's canvas, while
 * closing the panel itself also stores the map camera's position and reloads the active scene.
 */
#include "settings/CloseSystemSettings.h"

#include "core/StoreKeys.h"
#include "engine/ui/Button.h"
#include "panels/PanelParts.h"
#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(CloseSystemSettings);


namespace {
constexpr const char* kOwner = "CloseSystemSettings";
}  // namespace

void CloseSystemSettings::Start() {
    const std::string p = "CanvasSystemSettings/Panel/Panel/";
    CanvasSystemSettings = PanelParts::Find(kOwner, "CanvasSystemSettings");
    CanvasAudio = PanelParts::Find(kOwner, p + "CanvasAudio");
    CanvasResetAll = PanelParts::Find(kOwner, p + "CanvasResetAll");
    btnClose = PanelParts::ButtonAt(kOwner, p + "btnClose");
    btnCloseAudio = PanelParts::ButtonAt(kOwner, p + "CanvasAudio/Panel/btnCloseAudio");
    btnCloseResetAll = PanelParts::ButtonAt(kOwner, p + "CanvasResetAll/Panel/btnCloseResetAll");
    if (btnClose) btnClose->onClick.AddListener([this] { CloseSettings(); });
    if (btnCloseAudio) btnCloseAudio->onClick.AddListener([this] { CloseAudio(); });
    if (btnCloseResetAll) btnCloseResetAll->onClick.AddListener([this] { CloseResetAll(); });
}

void CloseSystemSettings::CloseSettings() {
    PanelSwitch::SetMapDragging(true);
    PanelSwitch::Show(CanvasSystemSettings, false);
    // Without a main camera the stored position stays as it was, and the scene is loaded all the
    // same.
    if (engine::Camera* cam = engine::Camera::main()) {
        engine::Vector3 pos = cam->transform()->position();
        posX = pos.x;
        posZ = pos.z;
        engine::PersistentStore::SetFloat(keys::kMapCameraPosX, posX);
        engine::PersistentStore::SetFloat(keys::kMapCameraPosZ, posZ);
    }
    // Comes last, so the camera position is in the store before the scene is asked to load again.
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}

void CloseSystemSettings::CloseAudio() { PanelSwitch::Show(CanvasAudio, false); }

void CloseSystemSettings::CloseResetAll() { PanelSwitch::Show(CanvasResetAll, false); }
