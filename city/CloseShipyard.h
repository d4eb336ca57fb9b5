#pragma once
#include "engine/Engine.h"

// The shipyard's close button, and the close button of its message box.
class CloseShipyard : public engine::Component {
public:
    void Start() override;
};
