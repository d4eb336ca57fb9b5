/*
 * Eases the camera's x and z towards the ship, with velocity carrying the smoothing state from
 * frame to frame.
 */
#include "battle/FollowCameraTopDown.h"

#include <limits>

REGISTER_COMPONENT(FollowCameraTopDown);

void FollowCameraTopDown::Deserialize(const engine::Settings& s) {
    s.Read("target", targetPath_);
    s.Read("smoothTime", smoothTime);
}

void FollowCameraTopDown::Start() {
    if (!targetPath_.empty()) target = engine::GameObject::Find(targetPath_);
}

void FollowCameraTopDown::Update() {
    if (!target) return;
    engine::Vector3 p = transform()->position();
    engine::Vector3 goal = target->transform->position();
    // Giving the goal the camera's own height leaves no vertical gap to close, so the ship's
    // bobbing does not move the camera up or down.
    goal.y = p.y;
    transform()->SetPosition(engine::Mathf::SmoothDamp(p, goal, velocity, smoothTime,
                                                       std::numeric_limits<float>::infinity(), engine::Time::deltaTime));
}
