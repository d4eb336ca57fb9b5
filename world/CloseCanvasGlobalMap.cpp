/*
 * Start looks up the picker and its button by path and connects the button's click to Close.
 * Without the button it logs a warning and connects nothing.
 */
#include "world/CloseCanvasGlobalMap.h"

#include "core/MapDragging.h"
#include "engine/ui/Canvas.h"

REGISTER_COMPONENT(CloseCanvasGlobalMap);

void CloseCanvasGlobalMap::Start() {
    CanvasGlobalMap = engine::GameObject::Find("CanvasGlobalMap");
    engine::GameObject* b = engine::GameObject::Find("CanvasGlobalMap/btnClose");
    btnClose = b ? b->GetComponent<engine::Button>() : nullptr;
    if (!btnClose) {
        engine::Log::Warning("CloseCanvasGlobalMap: no button \"CanvasGlobalMap/btnClose\"");
        return;
    }
    btnClose->onClick.AddListener([this] { Close(); });
}

void CloseCanvasGlobalMap::Close() {
    // Dragging comes back even if the canvas is not found.
    MapDragging::Set(true);
    if (CanvasGlobalMap)
        if (auto* canvas = CanvasGlobalMap->GetComponent<engine::Canvas>()) canvas->enabled = false;
}
