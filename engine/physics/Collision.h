#pragma once
// What a contact report carries. Reports are made after the physics step,
// never from inside the solver, so everything here is safe to use and keep
// for the rest of the frame.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    // Points out of the other collider, towards the collider receiving the report
    // (a box landing on the sea gets (0, 1, 0)).
    Vector3 normal{0, 1, 0};
    float separation = 0.0f;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// One contact report, seen from the receiving side; "other" is the collider
// that was touched.
struct Collision {
    // The other side's body object when it has a body, else the collider's object.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // nullptr for a static collider
    // Empty in exit reports.
    std::vector<ContactPoint> contacts;
    // This side's velocity minus the other side's, taken before the step that
    // made the contact (the impact speed, not the speed after the bounce).
    Vector3 relativeVelocity{0, 0, 0};

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(index); }
};

}  // namespace engine
