/*
 * Connects a component's physics settings and requests to a Bullet body that may not exist yet.
 * Setters store the request in the component and, when a simulated non-kinematic body exists,
 * write it to that body too; getters prefer the body and fall back to the stored value. Stored
 * velocities, force and sleep flag wait there for the physics world, a friend class. Awake
 * registers with the world, and both OnDestroy and the destructor unregister while a slot is held.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"

namespace engine {

namespace {
// Null both without a slot and with a slot that has no body, so callers need one test for either
// case.
btRigidBody* Simulated(physics_internal::BodySlot* s) { return s && s->body ? s->body.get() : nullptr; }

// Unknown names give -1, because 0 is a valid result (None).
int ConstraintFlag(const std::string& name) {
    using namespace RigidbodyConstraints;
    static const std::pair<const char*, int> names[] = {
        {"None", None},
        {"FreezePositionX", FreezePositionX},
        {"FreezePositionY", FreezePositionY},
        {"FreezePositionZ", FreezePositionZ},
        {"FreezeRotationX", FreezeRotationX},
        {"FreezeRotationY", FreezeRotationY},
        {"FreezeRotationZ", FreezeRotationZ},
        {"FreezePosition", FreezePosition},
        {"FreezeRotation", FreezeRotation},
        {"FreezeAll", FreezeAll},
    };
    for (auto& [n, v] : names)
        if (name == n) return v;
    return -1;
}
}  // namespace

Rigidbody::~Rigidbody() {
    if (slot_) slot_->world->Unregister(this);
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = Simulated(slot_)) {
        const btVector3& v = b->getLinearVelocity();
        return {v.x(), v.y(), v.z()};
    }
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    velocitySet_ = true;
    sleepRequested_ = false;
    // Seen at once by velocity(); applied again at the step, after any change of isKinematic.
    if (btRigidBody* b = Simulated(slot_); b && !b->isKinematicObject()) {
        // Bullet stores the velocity as given, so the factor is applied here: an axis whose linear
        // factor is 0 gets no speed. velocity_ keeps the full vector.
        b->setLinearVelocity(btVector3(v.x, v.y, v.z) * b->getLinearFactor());
        b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Simulated(slot_)) {
        const btVector3& v = b->getAngularVelocity();
        return {v.x(), v.y(), v.z()};
    }
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    angularVelocitySet_ = true;
    sleepRequested_ = false;
    if (btRigidBody* b = Simulated(slot_); b && !b->isKinematicObject()) {
        b->setAngularVelocity(btVector3(w.x, w.y, w.z) * b->getAngularFactor());
        b->activate(true);
    }
}

void Rigidbody::Sleep() {
    sleepRequested_ = true;
    // Drops earlier requests, so a velocity set before Sleep does not come back at the next step.
    velocitySet_ = angularVelocitySet_ = false;
    velocity_ = angularVelocity_ = force_ = Vector3(0);
    if (btRigidBody* b = Simulated(slot_); b && !b->isKinematicObject()) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    sleepRequested_ = false;
    if (btRigidBody* b = Simulated(slot_); b && !b->isKinematicObject()) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    if (btRigidBody* b = Simulated(slot_)) return b->getActivationState() == ISLAND_SLEEPING;
    // Without a body the pending request is the answer.
    return sleepRequested_;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) return;
    // The floor keeps the division below finite: with mass 0, an impulse of 1 adds a speed of
    // 10000.
    float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        // Multiplied by mass to cancel the later division by it, so both modes can share one sum.
        case ForceMode::Acceleration: force_ += force * m; break;
        // Starts from the current velocity, so repeated impulses add up: with mass 2, an impulse
        // of 6 adds 3 each time.
        case ForceMode::Impulse: SetVelocity(velocity() + force / m); break;
        case ForceMode::VelocityChange: SetVelocity(velocity() + force); break;
    }
    sleepRequested_ = false;
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Vector3 origin = transform()->position();
    // Negative means no collider found yet; a real distance cannot be below 0.
    float d = -1.0f;
    for (Collider* c : gameObject->GetComponentsInChildren<Collider>()) {
        // A child collider may belong to another body, which must not affect this distance.
        if (c->isTrigger || !c->enabled || c->attachedRigidbody() != this) continue;
        float cd = Vec3::Distance(c->ClosestPoint(centre), centre);
        if (d < 0.0f || cd < d) d = cd;
    }
    if (d < 0.0f) d = Vec3::Distance(origin, centre);
    float falloff = 1.0f;
    if (radius > 0.0f) {
        // Returns before AddForce, so a body out of range is not woken. With radius 10 and d 4 the
        // falloff is 0.6, and a force of 100 becomes 60.
        if (d >= radius) return;
        falloff = 1.0f - d / radius;
    }
    // With the centre level with the origin and 3 units to the side, a modifier of 4 gives the
    // direction (0.6, 0.8). The falloff still uses the centre as given.
    Vector3 dir = Vec3::Normalized(origin - (centre - Vector3(0, upwardsModifier, 0)));
    if (dir == Vector3(0)) dir = Vec3::Up();
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::Awake() {
    if (PhysicsWorld* w = Runtime::CurrentService<PhysicsWorld>()) w->Register(this);
}

void Rigidbody::OnDestroy() {
    if (slot_) slot_->world->Unregister(this);
}

void Rigidbody::Deserialize(const Settings& s) {
    s.Read("mass", mass);
    s.Read("isKinematic", isKinematic);
    s.Read("useGravity", useGravity);
    s.Read("drag", drag);
    s.Read("angularDrag", angularDrag);
    if (!s.Has("constraints")) return;
    const auto& j = s.Json()["constraints"];
    if (j.is_number_integer()) {
        // A number is taken as the flags themselves; if it cannot be read, the present value
        // stays.
        constraints = JsonInt(j, "constraints").value_or(constraints);
        return;
    }
    std::vector<std::string> names = j.is_string() ? std::vector<std::string>{j.get<std::string>()} : s.Strings("constraints");
    int flags = 0;
    for (const std::string& n : names) {
        int f = ConstraintFlag(n);
        if (f < 0) {
            Log::Warning("Rigidbody on \"" + gameObject->name + "\": unknown constraint \"" + n + "\"");
            continue;
        }
        // "FreezeRotationX" and "FreezeRotationZ" give 16 | 64 = 80. Unknown names are skipped,
        // and the result replaces the earlier flags.
        flags |= f;
    }
    constraints = flags;
}

REGISTER_COMPONENT(Rigidbody);

}  // namespace engine
