#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"

namespace engine {

namespace {
// Bullet cannot take a flat box; a sheet keeps a sliver of thickness.
constexpr float kMinHalfExtent = 0.0005f;
}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
    btVector3 half(std::max(kMinHalfExtent, std::fabs(size.x * scale.x) * 0.5f),
                   std::max(kMinHalfExtent, std::fabs(size.y * scale.y) * 0.5f),
                   std::max(kMinHalfExtent, std::fabs(size.z * scale.z) * 0.5f));
    return std::make_unique<btBoxShape>(half);
}

Vector3 BoxCollider::ClosestPoint(const Vector3& world) const {
    // Clamping in the box's own axes is exact for any rotation and axis scale.
    Matrix4x4 toWorld = transform()->localToWorldMatrix();
    Vector3 local = Vector3(glm::inverse(toWorld) * Vector4(world, 1.0f));
    Vector3 half = glm::abs(size) * 0.5f;
    Vector3 clamped = glm::clamp(local, center - half, center + half);
    if (clamped == local) return world;
    return Vector3(toWorld * Vector4(clamped, 1.0f));
}

bool BoxCollider::IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const {
    // Slab test in local space: an affine map keeps the ray's parameter, so
    // the local hit parameter is the world distance along the unit direction.
    Matrix4x4 toWorld = transform()->localToWorldMatrix();
    Matrix4x4 toLocal = glm::inverse(toWorld);
    Vector3 o = Vector3(toLocal * Vector4(ray.origin, 1.0f));
    Vector3 d = Vector3(toLocal * Vector4(ray.direction, 0.0f));
    Vector3 half = glm::abs(size) * 0.5f;
    Vector3 lo = center - half, hi = center + half;
    float tNear = -INFINITY, tFar = INFINITY;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        float s = -1.0f;  // entering through the low face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
            sign = s;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (axis < 0 || tNear < 0.0f || tNear > maxDistance) return false;
    distance = tNear;
    Vector3 n(0.0f);
    n[axis] = sign;
    // Normals go through the inverse transpose so that scaled boxes stay right.
    normal = glm::normalize(Vector3(glm::transpose(toLocal) * Vector4(n, 0.0f)));
    return true;
}

void BoxCollider::Deserialize(const Settings& s) {
    Collider::Deserialize(s);
    s.Read("size", size);
}

REGISTER_COMPONENT(BoxCollider);

}  // namespace engine
