#pragma once
#include "engine/Engine.h"

namespace engine {
class Button;
}

// The language picker's close button; the settings panel stays open behind it.
class CloseLanguage : public engine::Component {
public:
    engine::GameObject* CanvasLanguage = nullptr;
    engine::Button* btnClose = nullptr;

    void Start() override;
    void Close();
};
