/*
 * Keeps the ready flag of one firing arc by comparing its root object's tag with that of the ship
 * entering or leaving. The tags are compared at each contact, so a role given after Awake still
 * counts.
 */
#include "battle/RSShootDetect.h"

REGISTER_COMPONENT(RSShootDetect);

void RSShootDetect::Awake() { rootGO = transform()->root()->gameObject; }

void RSShootDetect::Start() {
    if (!rootGO->CompareTag("Enemy") && !rootGO->CompareTag("Player")) return;
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->color = {1, 1, 1, 0};
}

// Ships of the same side, and objects with other tags, leave the flag unchanged.
bool RSShootDetect::Opposing(engine::Collider& other) const {
    // The ship the touched collider belongs to: its body's object, else the collider's own.
    engine::Rigidbody* body = other.attachedRigidbody();
    engine::GameObject* go = body ? body->gameObject : other.gameObject;
    return (rootGO->CompareTag("Enemy") && go->CompareTag("Player")) ||
           (rootGO->CompareTag("Player") && go->CompareTag("Enemy"));
}

void RSShootDetect::OnTriggerEnter(engine::Collider& other) {
    if (Opposing(other)) rsShootReady = true;
}

void RSShootDetect::OnTriggerExit(engine::Collider& other) {
    if (Opposing(other)) rsShootReady = false;
}
