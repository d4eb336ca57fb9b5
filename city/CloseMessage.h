#pragma once
#include "engine/Engine.h"

// The message box's close button: hides the box and gives the map back.
class CloseMessage : public engine::Component {
public:
    engine::GameObject* CanvasMessage = nullptr;

    void Start() override;
    void Close();
};
