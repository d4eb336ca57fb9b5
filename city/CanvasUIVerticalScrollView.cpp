/*
 * Sets a vertical scroll position once at start, or logs an error when its object has no
 * ScrollRect.
 */
#include "city/CanvasUIVerticalScrollView.h"

#include "engine/ui/ScrollRect.h"

REGISTER_COMPONENT(CanvasUIVerticalScrollView);

void CanvasUIVerticalScrollView::Start() {
    auto* scroll = GetComponent<engine::ScrollRect>();
    if (!scroll) {
        engine::Log::Error("CanvasUIVerticalScrollView: no scroll view on \"" + gameObject->name + "\"");
        return;
    }
    // The normalized position runs from 0 at the bottom to 1 at the top.
    scroll->SetVerticalNormalizedPosition(1.0f);
}
