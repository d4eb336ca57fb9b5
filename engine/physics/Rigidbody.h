#pragma once
// A rigid body: the object (and its children's colliders) moved by physics.
// The fields are read at every physics step, so they may be changed at any
// time ("make the body non-kinematic" is `isKinematic = false`). A body's
// centre of mass is its object's origin. Velocities, forces and sleep set
// before the body is first simulated are kept and applied then. A body has no
// switch of its own (`enabled` is not read): it leaves the world with its
// object (inactive or destroyed) or when the component is destroyed, and its
// colliders then become static.
// Scene entry: {"type": "Rigidbody", "mass": 1, "isKinematic": false, "useGravity": true,
//               "drag": 0, "angularDrag": 0.05, "constraints": ["FreezeRotationX", "FreezeRotationZ"]}
// ("constraints" also takes one name, "FreezeRotation", or the flag number).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

namespace physics_internal {
struct BodySlot;
}

// Flag values (they combine with |). Axes are world axes.
namespace RigidbodyConstraints {
enum : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
}

enum class ForceMode {
    Force,           // newtons, spread over the next step: dv = F / mass * dt
    Acceleration,    // like Force, ignoring mass
    Impulse,         // at once: dv = F / mass
    VelocityChange,  // at once: dv = F
};

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float mass = 1.0f;
    // Moved only by code (its transform); pushes dynamic bodies, is not pushed.
    bool isKinematic = false;
    bool useGravity = true;
    // Each step velocity is scaled by 1 / (1 + dt * drag) (and likewise for angularDrag).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    int constraints = RigidbodyConstraints::None;

    // World units per second. Setting wakes the body.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second about the world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    // Sleeping bodies are not simulated until woken: by code (velocity, force,
    // WakeUp, moving the transform) or by a moving body touching them.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Through the centre of mass. Kinematic bodies ignore forces.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    // Pushes the body away from `centre` with `force` * (1 - d / radius), where d
    // is the distance from the centre to the nearest point of the body's
    // colliders (its origin when it has none): full strength at the centre,
    // nothing at and beyond the radius. A radius of 0 or less means full
    // strength at any distance. The push points from the centre, lowered by
    // `upwardsModifier`, to the body's origin (straight up when they meet), goes
    // through the centre of mass (no spin), and is applied as `mode`: by default
    // a force over the next step, so dv = force * falloff / mass * dt.
    void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    void Awake() override;
    void OnDestroy() override;
    void Deserialize(const Settings& s) override;

private:
    friend class PhysicsWorld;
    physics_internal::BodySlot* slot_ = nullptr;
    // Requests kept for the next step (also when no simulated body exists yet).
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    bool velocitySet_ = false;
    bool angularVelocitySet_ = false;
    Vector3 force_{0, 0, 0};
    bool sleepRequested_ = false;
};

}  // namespace engine
