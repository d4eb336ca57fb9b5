#pragma once
#include "engine/Engine.h"

// The fleet panel's close button, and the close button of its message box.
class CloseCanvasPlayerData : public engine::Component {
public:
    void Start() override;
};
