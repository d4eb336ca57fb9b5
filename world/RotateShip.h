#pragma once
#include <optional>

#include "engine/Engine.h"

// Tilts a map ship's hull (child "goEgyptShip1") with the ship's heading; the
// hull follows the heading one frame late.
class RotateShip : public engine::Component {
public:
    engine::GameObject* playerRoot = nullptr;
    engine::GameObject* goShip = nullptr;
    float playerRotation = 0;
    float goShipRotationX = 0;
    float goShipRotationZ = 0;
    engine::Vector3 goShipRotVector{0, 0, 0};

    static inline const char* kHullName = "goEgyptShip1";

    void Start() override;
    void Update() override;

    // Hull tilt (x, 0, z) in degrees for a heading h in [0, 360); nothing outside.
    static std::optional<engine::Vector3> TiltFor(float heading);
};
