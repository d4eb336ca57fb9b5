/*
 * Makes the sea's collider ignore each tagged ship that touches it, pair by pair, so contacts with
 * other objects stay active.
 */
#include "ocean/OceanScript.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"

REGISTER_COMPONENT(OceanScript);

void OceanScript::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.collider) return;
    if (!collision.gameObject->CompareTag("Enemy") && !collision.gameObject->CompareTag("Player")) return;
    // The contact names which of our colliders was touched.
    engine::Collider* own = collision.contactCount() > 0 ? collision.GetContact(0).thisCollider : nullptr;
    // Falls back to a collider on this object when no contact names one; if there is none, nothing
    // is ignored.
    if (!own) own = GetComponent<engine::Collider>();
    if (own) engine::Physics::IgnoreCollision(own, collision.collider);
}
