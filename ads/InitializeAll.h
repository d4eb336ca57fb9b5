#pragma once
#include "engine/Engine.h"

// Starts the rewarded-video service once, when the scene starts, if the
// device is online.
class InitializeAll : public engine::Component {
public:
    void Start() override;
};
