#pragma once
#include <string>

namespace engine {
class GameObject;
}

// Showing and hiding the city menu's panels, and locking the map under them.
// A panel is shown by enabling its canvas, never by activating its object, so
// its components keep running while it is hidden.
class PanelSwitch {
public:
    // Enables or disables the panel's canvas; false (and a log line) when it has none.
    static bool Show(engine::GameObject* panel, bool shown);
    // Finds the panel by name or path first; false when it is not in the scene.
    static bool Show(const std::string& panelPath, bool shown);
    // True when the panel's canvas is enabled.
    static bool IsShown(const engine::GameObject* panel);
    // Map dragging (MapDragging) as panels switch it: switching it on takes
    // only when, by the end of the frame's handlers, no panel is shown any more.
    static void SetMapDragging(bool on);
    static bool MapDraggingOn();
    // True while any panel is drawn: any canvas but the city menu overlay and
    // the tutorial's container (whose step panels count).
    static bool AnyPanelShown();
    static bool IsShownPanel(const engine::GameObject* go);
    static constexpr const char* kMenu = "CanvasUI";
    static constexpr const char* kTutorial = "CanvasTutorial1";
};
