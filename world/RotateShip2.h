#pragma once
#include "world/RotateShip.h"

// Turns a map ship's hull smoothly to face the main camera.
class RotateShip2 : public RotateShip {
public:
    void Update() override;
};
