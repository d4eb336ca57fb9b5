#pragma once
// Queries of the active scene's physics world. They see colliders where the
// scene has them now, also when code moved them since the last step.
// Switched-off colliders and colliders on inactive objects are never found.
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;     // the collider's body, if any
    GameObject* gameObject = nullptr;   // the object that carries the hit collider
    Transform* transform = nullptr;     // that object's transform
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};            // of the face that was hit
    float distance = 0.0f;              // from the ray's origin
};

enum class QueryTriggers { Ignore, Collide };

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider along the ray within maxDistance; false when none.
    // Rays starting inside a collider do not hit it. Triggers are skipped unless asked.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider touching or inside the sphere, in creation order. Triggers
    // are included by default (an explosion finds a body through each of its colliders).
    static std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    // Stops (or, with ignore false, restores) contacts and reports between two
    // colliders; every other pair keeps colliding. Holds until one is destroyed
    // or the scene unloads. A touching pair that becomes ignored gets its exit.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);
};

}  // namespace engine
