#include "battle/BattleCamera.h"

#include <algorithm>
#include <cmath>

#include "battle/NearestByTag.h"

REGISTER_COMPONENT(BattleCamera);

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr float kDegrees = 57.29578f;

float Wrap180(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}
}  // namespace

void BattleCamera::Deserialize(const engine::Settings& s) {
    s.Read("distance", distance);
    s.Read("height", height);
    s.Read("heightDamping", heightDamping);
    s.Read("rotationDamping", rotationDamping);
    s.Read("frameRange", frameRange);
    s.Read("frameTurn", frameTurn);
}

BattleCamera* BattleCamera::Active() {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->GetComponent<BattleCamera>() : nullptr;
}

engine::Camera* BattleCamera::ViewCamera() {
    if (engine::Camera* main = engine::Camera::main()) return main;
    // The bow view: the perspective camera drawn last.
    engine::Camera* best = nullptr;
    for (engine::Camera* c : engine::Camera::allCameras())
        if (!c->orthographic) best = c;
    return best;
}

void BattleCamera::Shake(float strength, float seconds) {
    shakeStrength_ = std::max(strength, shakeTime_ > 0 ? shakeStrength_ * shakeTime_ / shakeLength_ : 0.0f);
    shakeTime_ = shakeLength_ = std::max(seconds, 0.01f);
}

void BattleCamera::LateUpdate() {
    GameObject* player = GameObject::Find("goPlayer");
    if (!player) return;
    engine::Transform* cam = transform();
    engine::Transform* ship = player->transform;
    const float dt = engine::Time::deltaTime;
    const Vector3 p = ship->position();
    const float heading = ship->eulerAngles().y;

    framed_ = NearestByTag::Find(p, "Enemy", 0, frameRange);
    float wantedYaw = heading;
    float gap = 0;
    if (framed_) {
        Vector3 d = framed_->transform->position() - p;
        d.y = 0;
        gap = std::sqrt(d.x * d.x + d.z * d.z);
        if (gap > 0.5f) {
            const float bearing = std::atan2(d.x, d.z) * kDegrees;
            // The bearing, turned towards the heading by at most frameTurn: the
            // enemy stays inside the picture, off its middle towards the heading.
            const float off = std::clamp(Wrap180(heading - bearing), -frameTurn, frameTurn);
            wantedYaw = bearing + off;
        }
    }
    // Close by, the two ships need a wider look.
    const float back = distance + std::clamp(40.0f - gap, 0.0f, 40.0f) * 0.5f;
    const float wantedY = p.y + height + std::clamp(40.0f - gap, 0.0f, 40.0f) * 0.15f;
    if (!placed_) {
        placed_ = true;
        yaw_ = cam->eulerAngles().y;
        y_ = cam->position().y;
    }
    yaw_ = engine::Mathf::LerpAngle(yaw_, wantedYaw, std::min(1.0f, rotationDamping * dt));
    y_ = engine::Mathf::Lerp(y_, wantedY, std::min(1.0f, heightDamping * dt));
    const Vector3 behind = engine::Quat::Euler(0, yaw_, 0) * Vector3(0, 0, 1);
    Vector3 pos = p - behind * back;
    pos.y = y_;
    // Look a little ahead of the ship, towards what is framed.
    const Vector3 look = p + behind * std::min(gap * 0.35f, 30.0f) + Vector3(0, 2, 0);
    if (shakeTime_ > 0) {
        shakeTime_ = std::max(0.0f, shakeTime_ - dt);
        const float a = shakeStrength_ * (shakeTime_ / shakeLength_);
        const float t = static_cast<float>(engine::Time::time);
        // Fixed sums of sines: the same hit shakes the same way every run.
        pos += Vector3(std::sin(t * 61.0f) + 0.5f * std::sin(t * 97.0f), std::sin(t * 73.0f) * 0.7f,
                       std::sin(t * 53.0f) * 0.5f) * a;
    }
    cam->SetPosition(pos);
    cam->LookAt(look);
}
