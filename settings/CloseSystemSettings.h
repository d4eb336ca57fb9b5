#pragma once
#include "engine/Engine.h"

namespace engine {
class Button;
}

// The three close buttons of the settings panel. Closing the panel itself
// keeps the map camera where it is and loads the map again, so a changed
// language shows everywhere.
class CloseSystemSettings : public engine::Component {
public:
    engine::Button* btnClose = nullptr;
    engine::Button* btnCloseAudio = nullptr;
    engine::Button* btnCloseResetAll = nullptr;
    engine::GameObject* CanvasSystemSettings = nullptr;
    engine::GameObject* CanvasAudio = nullptr;
    engine::GameObject* CanvasResetAll = nullptr;
    float posX = 0.0f, posZ = 0.0f;

    void Start() override;
    void CloseSettings();
    void CloseAudio();
    void CloseResetAll();
};
