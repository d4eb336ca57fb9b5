/*
 * Forwards static queries to the physics world of the current runtime; without one they find
 * nothing. Both Raycast forms go through the world's RaycastAll, so asking for one hit costs as
 * much as asking for the full list.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, QueryTriggers triggers) {
    PhysicsWorld* w = Runtime::CurrentService<PhysicsWorld>();
    if (!w) return false;
    auto hits = w->RaycastAll(ray, maxDistance, triggers == QueryTriggers::Collide);
    if (hits.empty()) return false;
    // The list is sorted by distance, then id, so the front is the nearest hit. Without a hit the
    // caller's value stays as it was.
    hit = hits.front();
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, QueryTriggers triggers) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, QueryTriggers triggers) {
    PhysicsWorld* w = Runtime::CurrentService<PhysicsWorld>();
    if (!w) return {};
    return w->RaycastAll(ray, maxDistance, triggers == QueryTriggers::Collide);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, QueryTriggers triggers) {
    PhysicsWorld* w = Runtime::CurrentService<PhysicsWorld>();
    if (!w) return {};
    return w->OverlapSphere(centre, radius, triggers == QueryTriggers::Collide);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) {
        Log::Warning("Physics::IgnoreCollision: missing collider");
        return;
    }
    if (PhysicsWorld* w = Runtime::CurrentService<PhysicsWorld>()) w->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    PhysicsWorld* w = Runtime::CurrentService<PhysicsWorld>();
    // A missing world or collider reads as not ignored.
    return w && a && b && w->IsIgnored(a, b);
}

}  // namespace engine
