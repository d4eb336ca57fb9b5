/*
 * Ties a collider's life to the physics world: Awake registers it with the current world, if there
 * is one, and OnDestroy or the destructor takes it out. The setters store their value first and
 * then tell the world, which they reach through slot_ and skip while that is null.
 */
#include "engine/physics/Collider.h"

#include <atomic>

#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Settings.h"

namespace engine {

namespace {
std::atomic<uint32_t> g_nextColliderId{1};
}

Collider::Collider() : id_(g_nextColliderId++) {}

Collider::~Collider() {
    // Freed without OnDestroy: leave the world quietly, nobody may look at it now.
    if (slot_) slot_->world->Unregister(this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object. A body already destroyed is passed over, so the search
    // goes on upwards.
    for (Transform* t = transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject->GetComponents<Rigidbody>())
            if (!rb->destroyed()) return rb;
    return nullptr;
}

void Collider::Awake() {
    if (PhysicsWorld* w = Runtime::CurrentService<PhysicsWorld>()) w->Register(this);
}

void Collider::OnDestroy() {
    if (slot_) slot_->world->Unregister(this);
}

void Collider::SetIgnoreGroup(uint32_t group) {
    if (group == ignoreGroup_) return;
    ignoreGroup_ = group;
    if (slot_ && group != 0) slot_->world->DropGroupContacts(this);
}

void Collider::SetSide(uint32_t side) {
    if (side == side_) return;
    side_ = side;
    if (slot_) slot_->world->Refilter(this);
}

void Collider::Deserialize(const Settings& s) {
    s.Read("isTrigger", isTrigger);
    s.Read("center", center);
}

}  // namespace engine
