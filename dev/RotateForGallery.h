#pragma once
// Development scene helper: spins its object at a fixed rate.
//
// Scene settings: "degreesPerSecond" [x, y, z] (default [0, 45, 0]).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class RotateForGallery : public Component {
public:
    Vector3 degreesPerSecond{0, 45, 0};
    void Update() override;
    void Deserialize(const Settings& s) override;
};

}  // namespace engine
