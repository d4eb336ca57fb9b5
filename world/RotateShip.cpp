/*
 * Start finds the hull child and keeps its present angles; Update then applies the kept tilt and
 * works out the next one from the ship's heading. Without the hull, Update does nothing.
 */
#include "world/RotateShip.h"

REGISTER_COMPONENT(RotateShip);

std::optional<engine::Vector3> RotateShip::TiltFor(float h) {
    // Written as a negated range so that NaN is refused too.
    if (!(h >= 0.0f && h < 360.0f)) return std::nullopt;
    // Heading 60 gives x 15 and z 30. The four quarters meet without a jump: at 90 both neighbours
    // give x 0 and z 45.
    if (h < 90.0f) return engine::Vector3{45.0f - h / 2.0f, 0, h / 2.0f};
    if (h < 180.0f) return engine::Vector3{45.0f - h / 2.0f, 0, 90.0f - h / 2.0f};
    if (h < 270.0f) return engine::Vector3{(h - 270.0f) / 2.0f, 0, (180.0f - h) / 2.0f};
    return engine::Vector3{(h - 270.0f) / 2.0f, 0, (h - 360.0f) / 2.0f};
}

void RotateShip::Start() {
    playerRoot = gameObject;
    engine::Transform* hull = transform()->Find(kHullName);
    goShip = hull ? hull->gameObject : nullptr;
    if (!goShip) {
        engine::Log::Warning(TypeName() + " on " + gameObject->name + ": no child \"" + kHullName + "\"");
        return;
    }
    playerRotation = transform()->eulerAngles().y;
    goShipRotVector = hull->localEulerAngles();
}

void RotateShip::Update() {
    if (!goShip) return;
    playerRotation = transform()->eulerAngles().y;
    goShip->transform->SetLocalEulerAngles(goShipRotVector);
    if (auto tilt = TiltFor(playerRotation)) {
        goShipRotationX = tilt->x;
        goShipRotationZ = tilt->z;
        goShipRotVector = *tilt;
    }
}
