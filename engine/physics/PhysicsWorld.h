#pragma once
// The rigid-body world of the active scene, on Bullet. Gravity (0, -9.81, 0).
//
// Each fixed step (after FixedUpdate of all):
//  1. colliders and bodies are brought in line with the scene: created,
//     removed (disabled, inactive, destroyed), reshaped, and teleported where
//     code moved their transforms;
//  2. exactly one Bullet step of dt (no substeps, so runs repeat exactly);
//  3. the poses of awake dynamic bodies are written to their transforms;
//  4. this step's touching collider pairs are compared with the last step's,
//     and the exits, then the enters, are reported to every component of the
//     collider's object and of its body's object, enabled or not, in a fixed
//     order. Pairs with a trigger report OnTriggerEnter/Exit, others
//     OnCollisionEnter/Exit.
// Two colliders touch when Bullet finds them within 0.01 units of each other.
// Every touch gives one enter and, later, one exit: when the pair separates,
// one collider is switched off or leaves the world, or IgnoreCollision is set
// for it (or both join one ignore group). A collider that is destroyed (or whose object is) gets no further
// reports from that moment; the colliders it touched still get their exit,
// at the latest while it is being destroyed (it is still valid then).
//
// Nothing is stepped but by the frame, so a time scale of 0 stops physics.
// The Bullet world is made when the first collider or body wakes and is torn
// down when the scene unloads.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/scene/Runtime.h"

namespace engine {

class Collider;
class Rigidbody;
struct RaycastHit;

class PhysicsWorld : public Service {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    const char* Name() const override { return "PhysicsWorld"; }

    void FixedStep(float dt) override;
    void SceneLoaded(Scene& scene) override;
    void SceneUnloading(Scene& scene) override;

    // Physics steps simulated since the scene loaded.
    long stepCount() const { return steps_; }

    // Called by the components as they wake and are destroyed.
    void Register(Collider* c);
    // reportExits false: the collider is being freed and may not be looked at.
    void Unregister(Collider* c, bool reportExits = true);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);

    // The queries of engine::Physics; they see the scene as it is now.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, bool hitTriggers);
    std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, bool hitTriggers);
    void IgnoreCollision(Collider* a, Collider* b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;
    // Drops the contact points of c with colliders of its ignore group.
    void DropGroupContacts(const Collider* c);
    // The collider's pairs are made again under its new side.
    void Refilter(const Collider* c);

    struct Impl;

private:
    friend class Rigidbody;
    Impl& impl();
    void Teardown();

    Runtime& runtime_;
    std::unique_ptr<Impl> impl_;
    long steps_ = 0;
};

}  // namespace engine
