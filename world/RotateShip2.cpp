/*
 * Replaces the heading tilt with a turn towards the camera, using the hull found by the inherited
 * Start.
 */
#include "world/RotateShip2.h"

#include <algorithm>

REGISTER_COMPONENT(RotateShip2);

void RotateShip2::Update() {
    engine::Camera* cam = engine::Camera::main();
    if (!goShip || !cam) return;
    engine::Transform* hull = goShip->transform;
    engine::Quaternion look = engine::Quat::LookRotation(cam->transform()->position() - hull->position());
    // Capped so a long frame cannot overshoot.
    float t = std::min(engine::Time::deltaTime, 1.0f);
    hull->SetRotation(engine::Quat::Slerp(hull->rotation(), look, t));
}
