#pragma once
#include "engine/Engine.h"

// Tap to move: while the pointer is held on the water, the ship turns towards
// the touched point and sails straight to it at `speed`, stopping there. A
// touch on land or on the ship itself cancels the course; running onto land
// stops the ship and pauses it for 0.4 seconds. The strip at the top left
// (where a menu button sat) is ignored.
//
// Scene settings: "speed" (default 2.5).
class MovePlayer0 : public engine::Component {
public:
    struct WaterPlane {
        engine::Vector3 normal{0, 1, 0};
        float height = 1.0f;
        // Where the ray meets the plane ahead of its origin.
        bool Raycast(const engine::Ray& ray, float& distance) const;
    };

    float speed = 2.5f;
    engine::Vector3 target{0, 0, 0};
    engine::Vector3 vectorToTarget{0, 0, 0};
    float angle = 0.0f;
    WaterPlane plane;
    bool moved = false, collided = false;
    float time = 0.0f;  // cool-down, seconds

    static constexpr float kLandPause = 0.4f;
    // Pointer coordinates (origin bottom left): y counts from the top.
    static engine::Rect IgnoredRect();

    void Deserialize(const engine::Settings& s) override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnCollisionExit(const engine::Collision& c) override;
};
