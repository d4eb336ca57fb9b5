/*
 * Shows and hides panels through their canvas alone, leaving the game object's own active state
 * untouched, and switches map dragging through a component on the main camera. The path overload
 * of Show finds the panel and passes it to the pointer overload; false means nothing was switched.
 */
#include "city/PanelSwitch.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"

namespace {
// Looked up afresh on every call, so no pointer is kept; null without a main camera or without
// that component.
engine::Component* MapDrag() {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->gameObject->GetComponentByTypeName("MainCameraMoving") : nullptr;
}
}  // namespace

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
    if (auto* drag = MapDrag()) drag->enabled = on;
}

bool PanelSwitch::MapDraggingOn() {
    auto* drag = MapDrag();
    return drag && drag->enabled;
}
