#pragma once
// A box collider: `size` in the object's local units around `center`, scaled
// with the object. A big flat box makes the sea, e.g. size [2000, 1, 2000]
// with center [0, -0.5, 0] puts its top face at the object's height.
// Scene entry: {"type": "BoxCollider", "size": [2, 1.5, 8], "center": [0, 0, 0], "isTrigger": false}
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vector3 size{1, 1, 1};

    Vector3 ClosestPoint(const Vector3& world) const override;
    bool IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const override;
    void Deserialize(const Settings& s) override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    Vector3 ShapeSize() const override { return size; }
};

}  // namespace engine
