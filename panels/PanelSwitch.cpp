#include "panels/PanelSwitch.h"

#include "core/MapDragging.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"

bool PanelSwitch::Show(engine::GameObject* panel, bool shown) {
    if (!panel) return false;
    auto* canvas = panel->GetComponent<engine::Canvas>();
    if (!canvas) {
        engine::Log::Error("panel \"" + panel->name + "\" has no canvas to show or hide");
        return false;
    }
    canvas->enabled = shown;
    return true;
}

bool PanelSwitch::Show(const std::string& panelPath, bool shown) {
    engine::GameObject* panel = engine::GameObject::Find(panelPath);
    if (!panel) {
        engine::Log::Error("panel \"" + panelPath + "\" is missing from the scene");
        return false;
    }
    return Show(panel, shown);
}

bool PanelSwitch::IsShown(const engine::GameObject* panel) {
    auto* canvas = panel ? panel->GetComponent<engine::Canvas>() : nullptr;
    return canvas && canvas->enabled;
}

void PanelSwitch::SetMapDragging(bool on) {
    // A close button that switches dragging on may leave another panel open
    // under its own (a sub-panel over its parent, a message over a panel): once
    // this frame's handlers have hidden what they close, the map stays still
    // while any panel is still shown.
    MapDragging::Set(on, &AnyPanelShown);
}

bool PanelSwitch::AnyPanelShown() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt || !rt->HasScene()) return false;
    for (engine::GameObject* go : rt->scene().AllObjectsInHierarchyOrder())
        if (IsShownPanel(go)) return true;
    return false;
}

bool PanelSwitch::IsShownPanel(const engine::GameObject* go) {
    auto* canvas = go->GetComponent<engine::Canvas>();
    if (!canvas || !canvas->IsDrawn()) return false;
    if (go->name == kTutorial) return false;  // the tutorial's container; its steps are panels
    engine::Canvas* root = canvas->rootCanvas();
    return !(root && root->gameObject->name == kMenu);  // the menu overlay is always there
}

bool PanelSwitch::MapDraggingOn() { return MapDragging::IsOn(); }
