#pragma once
#include "engine/Engine.h"

// Keeps an object facing the world origin.
class DirectionPlane : public engine::Component {
public:
    engine::Vector3 directionVector{0, 0, 0};

    void LateUpdate() override;
};
