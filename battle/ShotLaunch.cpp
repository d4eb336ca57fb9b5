/*
 * Gives a new projectile its launch sound and muzzle flash, once, in Start. The flash follows the
 * velocity of the first child, or of the object itself if it has no children.
 */
#include "battle/ShotLaunch.h"

#include <cmath>

#include "audio/EffectSound.h"

REGISTER_COMPONENT(ShotLaunch);

using engine::Vector3;

void ShotLaunch::Start() {
    std::string name = gameObject->name;
    const std::string clone = "(Clone)";
    // Instantiated copies carry the suffix "(Clone)", which has to go before the name can serve as
    // a sound name.
    if (name.size() > clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
        name.resize(name.size() - clone.size());
    EffectSound::Play(name);

    engine::Transform* flying = transform()->childCount() > 0 ? transform()->GetChild(0) : transform();
    Vector3 dir = flying->forward();
    if (auto* body = flying->gameObject->GetComponent<engine::Rigidbody>()) {
        const Vector3 v = body->velocity();
        // Below a speed of 0.01 the velocity gives no usable direction, so the forward axis stays.
        if (v.x * v.x + v.y * v.y + v.z * v.z > 1e-4f) dir = v;
    }
    // The burst leaves along its up axis: turn up onto the flight.
    const engine::Quaternion along = engine::Quat::LookRotation(dir) * engine::Quat::Euler(90, 0, 0);
    engine::Instantiate(kFlash, flying->position(), along);
}
