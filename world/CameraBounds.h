#pragma once
#include "engine/Engine.h"

// Keeps an object's x and z inside limits set in the scene.
class CameraBounds : public engine::Component {
public:
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;

    void Deserialize(const engine::Settings& s) override;
    void LateUpdate() override;
};
