/*
 * Steers a ship by casting the held pointer's ray onto a level water plane and moving the
 * transform towards the point found. Update does the work in order: ignored strip, levelling,
 * pause, pointer, motion, arrival. The collision callbacks only set flags, which Update turns into
 * a stop and a pause.
 */
#include "legacy/MovePlayer0.h"

#include <cmath>

REGISTER_COMPONENT(MovePlayer0);

namespace {
bool IsLand(const engine::Collision& c) {
    return (c.gameObject && c.gameObject->tag == "Terrain") || (c.collider && c.collider->gameObject->tag == "Terrain");
}
}  // namespace

bool MovePlayer0::WaterPlane::Raycast(const engine::Ray& ray, float& distance) const {
    float along = glm::dot(ray.direction, normal);
    // A ray almost parallel to the plane would divide by nearly zero.
    if (std::abs(along) < 1e-6f) return false;
    // From height 11 with a downward slope of -0.5 to a plane at 1, the distance is (1 - 11) /
    // -0.5 = 20.
    distance = (height - glm::dot(ray.origin, normal)) / along;
    return distance > 0;
}

engine::Rect MovePlayer0::IgnoredRect() {
    return {10, static_cast<float>(engine::Screen::height) - 70, 250, 50};
}

void MovePlayer0::Deserialize(const engine::Settings& s) { s.Read("speed", speed); }

void MovePlayer0::Start() { plane = WaterPlane{{0, 1, 0}, 1.0f}; }

void MovePlayer0::Update() {
    // Returning here also holds up a course already set, for as long as the pointer stays over the
    // strip.
    if (IgnoredRect().Contains(engine::Input::mousePosition())) return;

    engine::Transform* t = transform();
    engine::Vector3 p = t->position();
    if (p.y != 1.0f) {
        t->SetEulerAngles({0, t->eulerAngles().y, 0});
        t->SetPosition({p.x, 1.0f, p.z});
    }

    if (time > 0) {
        time -= engine::Time::deltaTime;
        return;
    }
    if (engine::Input::GetMouseButton(0)) {
        if (engine::Camera* camera = engine::Camera::main()) {
            engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(ray, hit) && hit.gameObject &&
                (hit.gameObject->tag == "Terrain" || hit.gameObject->tag == "Player")) {
                moved = false;
                return;
            }
            float distance = 0;
            if (plane.Raycast(ray, distance)) {
                target = ray.GetPoint(distance);
                moved = true;
            }
        }
    }
    if (moved) {
        const float dt = engine::Time::deltaTime;
        vectorToTarget = target - t->position();
        angle = std::atan2(vectorToTarget.z, vectorToTarget.x) * engine::Mathf::Rad2Deg;
        // Turning about the downward axis converts the atan2 angle to a heading: a target along +x
        // has angle 0, and -90 about down is a heading of +90.
        engine::Quaternion heading = engine::Quat::AngleAxis(angle - 90.0f, {0, -1, 0});
        t->SetRotation(engine::Quat::Slerp(t->rotation(), heading, dt * speed));
        t->SetPosition(engine::Vec3::MoveTowards(t->position(), target, speed * dt));
    }
    engine::Vector3 left = target - t->position();
    // This compares a squared length, so the course ends within 0.00001 units of the target.
    if (glm::dot(left, left) < 1e-10f) moved = false;
    // While contact lasts, one frame gets through after each pause, so a held pointer can still
    // move the ship a step.
    if (collided) {
        moved = false;
        time = kLandPause;
    }
}

void MovePlayer0::OnCollisionEnter(const engine::Collision& c) {
    if (!IsLand(c)) return;
    moved = false;
    collided = true;
}

void MovePlayer0::OnCollisionExit(const engine::Collision& c) {
    if (IsLand(c)) collided = false;
}
