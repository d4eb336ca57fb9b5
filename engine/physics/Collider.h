#pragma once
// Base of the collider shapes. A collider takes part in the physics world
// while it is enabled on an active object; switching `enabled` off takes it
// out at the next physics step (or query). Without a Rigidbody on its object
// or above it the collider is static; otherwise it is part of the nearest
// Rigidbody up the hierarchy, and that body's object gets its reports too.
// A trigger (isTrigger) never pushes anything: it only reports overlaps, with
// dynamic, kinematic and static colliders alike (not with other triggers).
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/core/Ray.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
namespace physics_internal {
struct ColliderSlot;
}

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vector3 center{0, 0, 0};  // in the object's local space

    // The body this collider belongs to: the nearest Rigidbody up the hierarchy.
    Rigidbody* attachedRigidbody() const;

    // The point of this collider nearest to a world point; the point itself when inside.
    virtual Vector3 ClosestPoint(const Vector3& world) const = 0;
    // This collider alone against a ray. No hit when the ray starts inside.
    virtual bool IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const = 0;

    // Stable for the run; orders reports and query results.
    uint32_t id() const { return id_; }

    // Colliders that share a non-zero ignore group pass through one another
    // and report no touch, as if every pair of them were ignored (a whole
    // group at the cost of one check per pair, not one call per pair). Points
    // already found with members of the group are dropped.
    void SetIgnoreGroup(uint32_t group);
    uint32_t ignoreGroup() const { return ignoreGroup_; }

    // The fleet this collider sails with (0: none). A trigger of a side
    // senses only colliders of another side: a ship's firing arc is for the
    // other fleet's ships, not its own, the shots or the sea. Such pairs are
    // never made in the broad phase. Colliders that are no trigger collide as
    // before, whatever their side.
    void SetSide(uint32_t side);
    uint32_t side() const { return side_; }

    void Awake() override;
    void OnDestroy() override;
    void Deserialize(const Settings& s) override;

protected:
    friend class PhysicsWorld;
    // The shape at the given world scale, and what it depends on (the world
    // rebuilds the shape when this changes).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;
    virtual Vector3 ShapeSize() const = 0;

private:
    uint32_t id_;
    uint32_t ignoreGroup_ = 0;
    uint32_t side_ = 0;
    physics_internal::ColliderSlot* slot_ = nullptr;
};

}  // namespace engine
