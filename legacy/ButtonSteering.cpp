/*
 * Turns three GUI buttons into motion: a press rotates the transform or sets a flag, and a later
 * movement step reads that flag, looks up a velocity for the heading and hands it to the
 * rigidbody. Land contacts act against this through the shared fields collided, moved and tTime1.
 * Derived classes choose which engine callback runs the movement, levelling and land steps.
 */
#include "legacy/ButtonSteering.h"

#include "legacy/HeadingSectors.h"

namespace {
bool IsLand(const engine::Collision& c) {
    return (c.gameObject && c.gameObject->tag == ButtonSteering::kLandTag) ||
           (c.collider && c.collider->gameObject->tag == ButtonSteering::kLandTag);
}
}  // namespace

void ButtonSteering::Start() {
    body = GetComponent<engine::Rigidbody>();
    if (!body) engine::Log::Warning(TypeName() + " on \"" + gameObject->name + "\": no Rigidbody, the ship only turns");
}

float ButtonSteering::Heading() const { return transform()->eulerAngles().y; }

void ButtonSteering::OnGUI() {
    Buttons b = ButtonRects();
    if (engine::GUI::Button(b.left, "Go Left")) {
        transform()->Rotate({0, -speedRot, 0});
        moved = true;
    }
    if (engine::GUI::Button(b.right, "Go Right")) {
        transform()->Rotate({0, speedRot, 0});
        moved = true;
    }
    if (engine::GUI::Button(b.stop, "Stop")) {
        SetRotationFrozen(true);
        moved = false;
    }
}

void ButtonSteering::MoveStep(float elapsed) {
    // A turn pressed after contact has ended but during the cool-down leaves moved set, so the
    // ship sails once the time has run out.
    if (tTime1 > 0) {
        tTime1 -= elapsed;
        return;
    }
    if (!collided && moved) {
        tTime1 = 0;
        speed = MovingSpeed();
        SetRotationFrozen(false);
        playerRotation = Heading();
        dirPlayer = HeadingSectors::Velocity(playerRotation, speed);
        if (body) body->SetVelocity(dirPlayer);
    } else {
        speed = 0;
        if (body) body->SetVelocity({0, 0, 0});
    }
}

void ButtonSteering::LevelStep() {
    engine::Vector3 p = transform()->position();
    rotX = 0;
    rotY = Heading();
    rotZ = 0;
    transform()->SetEulerAngles({rotX, rotY, rotZ});
    posX = p.x;
    posY = 0;
    posZ = p.z;
    transform()->SetPosition({posX, posY, posZ});
}

void ButtonSteering::LandStep() {
    // Refills the cool-down on every step of contact, so its 3 seconds count from leaving the
    // land, not from reaching it.
    if (landContacts_ > 0) TouchLand();
}

void ButtonSteering::OnCollisionEnter(const engine::Collision& c) {
    if (!IsLand(c)) return;
    ++landContacts_;
    TouchLand();
}

void ButtonSteering::OnCollisionExit(const engine::Collision& c) {
    if (!IsLand(c) || landContacts_ == 0) return;
    // Touching two land objects and leaving one takes the count from 2 to 1, and collided stays
    // set.
    if (--landContacts_ == 0) collided = false;
}

void ButtonSteering::TouchLand() {
    collided = true;
    moved = false;
    tTime1 = kLandCoolDown;
    if (FreezesOnLand()) SetRotationFrozen(true);
}

void ButtonSteering::SetRotationFrozen(bool frozen) {
    if (!body) return;
    if (frozen) body->constraints |= engine::RigidbodyConstraints::FreezeRotation;
    else body->constraints &= ~engine::RigidbodyConstraints::FreezeRotation;
}
