#pragma once
#include "engine/Engine.h"

// Drifts a cloud slowly back and forth, 3 units either side of where it starts.
class CloudMoving : public engine::Component {
public:
    float speed = 0, posX1 = 0, posX2 = 0;
    bool bmove = false;

    void Start() override;
    void Update() override;
};
