/*
 * Keeps the on/off choice in shown_, which outlives scene changes, while overlay_ points only at
 * the current scene's object. SceneLoaded recreates that object and AfterUpdate toggles it.
 */
#include "visual/FrameTimeOverlay.h"

#include "engine/platform/DevOptions.h"
#include "visual/FPSDisplay.h"

REGISTER_SERVICE(FrameTimeOverlay, engine::ServiceRank::Game);

FrameTimeOverlay::FrameTimeOverlay(engine::Runtime&) : shown_(engine::DevOptions::frameTimeOverlay) {}

void FrameTimeOverlay::SceneLoaded(engine::Scene&) {
    overlay_ = nullptr;  // went with the old scene
    if (shown_) Show();
}

void FrameTimeOverlay::AfterUpdate() {
    if (!engine::Input::GetKeyDown(kToggleKey)) return;
    shown_ = !shown_;
    if (shown_) {
        // If creation fails, overlay_ stays null and the next key press just clears the flag.
        Show();
    } else if (overlay_) {
        engine::Destroy(overlay_);
        overlay_ = nullptr;
    }
}

void FrameTimeOverlay::Show() {
    overlay_ = engine::CreateGameObject(kObjectName);
    if (overlay_) overlay_->AddComponent<FPSDisplay>();
}
