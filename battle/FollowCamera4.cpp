/*
 * Eases heading and height separately, places the camera, then turns it to the ship. Subclasses
 * alter the offset through Behind and the player lookup through FindsPlayer.
 */
#include "battle/FollowCamera4.h"

REGISTER_COMPONENT(FollowCamera4);

using engine::Vector3;

void FollowCamera4::Deserialize(const engine::Settings& s) {
    s.Read("target", targetPath_);
    s.Read("distance", distance);
    s.Read("height", height);
    s.Read("heightDamping", heightDamping);
    s.Read("rotationDamping", rotationDamping);
}

void FollowCamera4::Start() {
    if (!targetPath_.empty()) target = engine::GameObject::Find(targetPath_);
}

Vector3 FollowCamera4::Behind(float yaw) const {
    return engine::Quat::Euler(0, yaw, 0) * Vector3(0, 0, 1);
}

void FollowCamera4::LateUpdate() {
    // A ship that has been destroyed is found no more, so the camera keeps no stale pointer.
    if (FindsPlayer() && (!target || targetPath_.empty())) target = engine::GameObject::Find("goPlayer");
    if (!target) return;
    engine::Transform* cam = transform();
    const float dt = engine::Time::deltaTime;
    float wantedYaw = target->transform->eulerAngles().y;
    float wantedHeight = target->transform->position().y + height;
    // LerpAngle takes the short way round: from 350 to 10 degrees it covers 20, not 340. With a
    // damping of 3 and a frame of 0.02 s, the step is 6 percent of the gap.
    float yaw = engine::Mathf::LerpAngle(cam->eulerAngles().y, wantedYaw, rotationDamping * dt);
    float y = engine::Mathf::Lerp(cam->position().y, wantedHeight, heightDamping * dt);
    Vector3 p = target->transform->position() - Behind(yaw) * distance;
    p.y = y;
    // The position must be set before LookAt, which aims from where the camera stands.
    cam->SetPosition(p);
    cam->LookAt(target->transform->position());
}
