#include "battle/BattleCamera.h"

#include <algorithm>
#include <cmath>

#include "battle/NearestByTag.h"

REGISTER_COMPONENT(BattleCamera);

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr float kDegrees = 57.29578f;
// The length of ship the settings are made for; longer ones are seen from further back.
constexpr float kShipLength = 14.0f;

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
    // A larger ship needs the camera further back, as do two ships close together.
    float scale = 1.0f;
    if (auto* box = player->GetComponent<engine::BoxCollider>()) scale = std::max(1.0f, box->size.z / kShipLength);
    const float back = distance * scale + std::clamp(40.0f - gap, 0.0f, 40.0f) * 0.5f;
    const float wantedY = p.y + height * scale + std::clamp(40.0f - gap, 0.0f, 40.0f) * 0.15f;
    if (!placed_) {
        placed_ = true;
        yaw_ = cam->eulerAngles().y;
        y_ = cam->position().y;
    }
    yaw_ = engine::Mathf::LerpAngle(yaw_, wantedYaw, std::min(1.0f, rotationDamping * dt));
    y_ = engine::Mathf::Lerp(y_, wantedY, std::min(1.0f, heightDamping * dt));
    const Vector3 behind = engine::Quat::Euler(0, yaw_, 0) * Vector3(0, 0, 1);
    const Vector3 aside = engine::Quat::Euler(0, yaw_, 0) * Vector3(1, 0, 0);
    // A little to one side, so the own sail does not hide an enemy dead ahead.
    Vector3 pos = p - behind * back + aside * (back * 0.18f);
    pos.y = y_;
    // Look ahead of the ship, towards what is framed: the ship sits low in the picture.
    const Vector3 look = p + behind * (12.0f + std::min(gap * 0.4f, 40.0f)) + Vector3(0, 2, 0);
    cam->SetPosition(pos);
    cam->LookAt(look);
}
