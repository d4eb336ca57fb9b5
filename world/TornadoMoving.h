#pragma once
#include "engine/Engine.h"

// Wanders a whirlwind back and forth on a diagonal, within 2 units of its start.
class TornadoMoving : public engine::Component {
public:
    float speed = 0, posX1 = 0, posX2 = 0, posZ1 = 0, posZ2 = 0;
    bool bmove = false;

    void Start() override;
    void Update() override;
};
