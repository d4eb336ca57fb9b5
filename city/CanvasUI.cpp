/*
 * Connects the menu's buttons to their panels according to the scene the overlay wakes in. Awake
 * records the scene name, which Start then uses to decide which rows work here, so the name must
 * be set first. Start hides panels, looks up buttons by path and joins each pair; a failed lookup
 * leaves that row unwired while the others carry on. Opening a panel through a button also stops
 * the map from being dragged.
 */
#include "city/CanvasUI.h"

#include "core/FleetSelection.h"
#include "core/Names.h"
#include "core/StoreKeys.h"
#include "engine/ui/Button.h"
#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(CanvasUI);

using engine::Button;
using engine::GameObject;
using engine::Log;
using engine::PersistentStore;

namespace {
constexpr const char* kRight = "CanvasUI/ScrollViewRight/Viewport/Content/";
constexpr const char* kLeft = "CanvasUI/ScrollViewLeft/Viewport/Content/";
}  // namespace

void CanvasUI::Awake() {
    currentScene = engine::SceneManager::ActiveSceneName();
    // Before any panel starts: the fleet list and the battles read the selection.
    FleetSelection::MakeValid();
}

// Compares exact scene names, so in a scene that is neither the map nor the city both restricted
// cases are false.
bool CanvasUI::Applies(Where where) const {
    switch (where) {
        case Where::Both: return true;
        case Where::MapOnly: return currentScene == scenes::kMap;
        case Where::CityOnly: return currentScene == scenes::kCity;
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return false;
}

GameObject* CanvasUI::HidePanel(const std::string& name) {
    GameObject* panel = GameObject::Find(name);
    if (!panel) {
        Log::Error("CanvasUI: panel \"" + name + "\" is missing from scene " + currentScene);
        return nullptr;
    }
    PanelSwitch::Show(panel, false);
    return panel;
}

// Adds no listener itself, whatever the flag says: the caller does that. With the flag true, the
// button keeps the interactable state it already had.
Button* CanvasUI::FindButton(const std::string& path, bool wire) {
    GameObject* go = GameObject::Find(path);
    Button* button = go ? go->GetComponent<Button>() : nullptr;
    // Covers both a missing object and an object without a Button component.
    if (!button) {
        Log::Error("CanvasUI: button \"" + path + "\" is missing from scene " + currentScene);
        return nullptr;
    }
    // A button that has no use in this scene looks and acts switched off.
    if (!wire) button->interactable = false;
    return button;
}

// Accepts null for either side, so Start can pass on failed lookups untested. The listener keeps
// the panel's pointer, so the panel has to live as long as the button can be pressed.
void CanvasUI::WireShow(Button* button, GameObject* panel) {
    if (!button || !panel) return;
    button->onClick.AddListener([panel] {
        // Whatever closes the panel has to turn dragging on again, as BackKey does when it hides a
        // panel itself.
        PanelSwitch::SetMapDragging(false);
        PanelSwitch::Show(panel, true);
    });
}

void CanvasUI::Start() {
    goCanvasUI = gameObject;
    PanelSwitch::Show(gameObject, true);

    CanvasPlayerData = HidePanel("CanvasPlayerData");
    btnPlayerData = FindButton(std::string(kRight) + "ImagePrefab1/btnPlayerData", true);
    WireShow(btnPlayerData, CanvasPlayerData);

    CanvasShipyard = HidePanel("CanvasShipyard");
    btnShipyard = FindButton(std::string(kRight) + "ImagePrefab2/btnShipyard", true);
    WireShow(btnShipyard, CanvasShipyard);

    CanvasGoods = HidePanel("CanvasGoods");
    btnGoods = FindButton(std::string(kRight) + "ImagePrefab3/btnGoods", true);
    WireShow(btnGoods, CanvasGoods);

    // The region picker's button works in both scenes, but only the map hides
    // the picker at start; elsewhere the scene decides its first state.
    if (Applies(Where::MapOnly)) {
        CanvasGlobalMap = HidePanel("CanvasGlobalMap");
    } else {
        // Only looked up, not hidden, so the missing panel is logged here instead of in HidePanel.
        CanvasGlobalMap = GameObject::Find("CanvasGlobalMap");
        if (!CanvasGlobalMap) Log::Error("CanvasUI: panel \"CanvasGlobalMap\" is missing from scene " + currentScene);
    }
    btnGlobalMap = FindButton(std::string(kLeft) + "ImagePrefab1/btnGlobalMap", true);
    WireShow(btnGlobalMap, CanvasGlobalMap);

    CanvasMission = HidePanel("CanvasMission");
    btnMission = FindButton(std::string(kLeft) + "ImagePrefab2/btnMission", true);
    WireShow(btnMission, CanvasMission);

    // Off the map the settings panel is not even looked up: its pointer stays null and its button
    // is greyed out.
    bool onMap = Applies(Where::MapOnly);
    if (onMap) CanvasSystemSettings = HidePanel("CanvasSystemSettings");
    btnSystemSettings = FindButton(std::string(kLeft) + "ImagePrefab3/btnSystemSettings", onMap);
    if (onMap) WireShow(btnSystemSettings, CanvasSystemSettings);

    CanvasMoney = HidePanel("CanvasMoney");
    btnMoney = FindButton(std::string(kLeft) + "ImagePrefab4/btnMoney", true);
    WireShow(btnMoney, CanvasMoney);

    btnTutorial = FindButton(std::string(kLeft) + "ImagePrefab5/btnTutorial", onMap);
    if (onMap) {
        // Neither lookup is logged here; a missing CanvasBegin is reported when the tutorial
        // button is pressed.
        CanvasTutorial1 = GameObject::Find("CanvasTutorial1");
        CanvasBegin = GameObject::Find("CanvasTutorial1/CanvasBegin");
        if (btnTutorial) btnTutorial->onClick.AddListener([this] { OpenTutorial(); });
    }

    // Back is live only in the city. BackKey presses this same button and only while it is
    // interactable, so greying it out also makes the key do nothing on the map when no panel is
    // open.
    bool inCity = Applies(Where::CityOnly);
    btnBack = FindButton("CanvasUI/ScrollViewUp/ContentCenter/p_back/btnBack", inCity);
    if (inCity && btnBack) btnBack->onClick.AddListener([this] { BackToMap(); });
}

// The four tutorial marks are reset and saved before the panel is checked, so the reset stands
// even when no panel can be shown. CanvasBegin is filled by Start, on the map only, which is also
// where this listener is added.
void CanvasUI::OpenTutorial() {
    PersistentStore::SetInt(keys::kIpiratesTutorial0, 0);
    PersistentStore::SetInt(keys::kIpiratesTutorial01, 0);
    PersistentStore::SetInt(keys::kIpiratesTutorial1, 0);
    PersistentStore::SetInt(keys::kIpiratesTutorial2, 0);
    PersistentStore::Save();
    if (!CanvasBegin) {
        Log::Error("CanvasUI: panel \"CanvasTutorial1/CanvasBegin\" is missing from scene " + currentScene);
        return;  // no panel opens, so the map keeps its dragging
    }
    PanelSwitch::SetMapDragging(false);
    PanelSwitch::Show(CanvasBegin, true);
}

void CanvasUI::BackToMap() {
    PanelSwitch::SetMapDragging(false);
    engine::SceneManager::LoadScene(scenes::kMap);
}
