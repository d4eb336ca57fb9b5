#pragma once
// Inside engine/physics only: how colliders and bodies map onto Bullet objects.
// A collision object's user index says what its user pointer is; a shape's
// user pointer is always the ColliderSlot it was made for.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace engine {
class Collider;
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace engine::physics_internal {

enum SlotKind : int { kBodyObject = 1, kColliderObject = 2 };

struct BodySlot;

struct ColliderSlot {
    PhysicsWorld* world = nullptr;
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // The collider's own object when it is static or a trigger; empty for a body part.
    std::unique_ptr<btCollisionObject> object;
    // The body it belongs to (physically for a part, for reports for a trigger).
    BodySlot* owner = nullptr;
    bool live = false;  // simulated: own object in the world, or a child of the owner's shape
    bool trigger = false;
    Vector3 size{0}, scale{0}, center{0};
    // World pose of an own object; offset in the owner's frame for a body part.
    Vector3 pos{0};
    Quaternion rot{1, 0, 0, 0};
};

struct BodySlot {
    PhysicsWorld* world = nullptr;
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    // Shape of a body with several parts or an offset part; with exactly one
    // part at the origin the part's own shape is used.
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderSlot*> parts;
    bool inWorld = false;
    bool shapeDirty = true;
    bool paramsApplied = false;
    float mass = 0, drag = -1, angularDrag = -1;
    bool kinematic = false, gravity = false;
    int constraints = -1;
    // Transform pose last written to or read from the body.
    Vector3 pos{0};
    Quaternion rot{1, 0, 0, 0};
    btVector3 preStepVelocity{0, 0, 0};
};

}  // namespace engine::physics_internal
