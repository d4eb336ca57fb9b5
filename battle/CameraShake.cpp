#include "battle/CameraShake.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(CameraShake);

CameraShake* CameraShake::Active() {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->GetComponent<CameraShake>() : nullptr;
}

void CameraShake::Shake(float strength, float seconds) {
    // A new blow never makes a running shake weaker.
    strength_ = std::max(strength, time_ > 0 ? strength_ * time_ / length_ : 0.0f);
    time_ = length_ = std::max(seconds, 0.01f);
}

void CameraShake::LateUpdate() {
    if (time_ <= 0) return;
    time_ = std::max(0.0f, time_ - engine::Time::deltaTime);
    const float a = strength_ * (time_ / length_);
    const float t = static_cast<float>(engine::Time::time);
    // Fixed sums of sines: the same blow shakes the same way every run.
    const engine::Vector3 offset(std::sin(t * 61.0f) + 0.5f * std::sin(t * 97.0f), std::sin(t * 73.0f) * 0.7f,
                                 std::sin(t * 53.0f) * 0.5f);
    transform()->SetPosition(transform()->position() + offset * a);
}
