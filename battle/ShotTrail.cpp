/*
 * Emits trail particles according to the distance moved since the last frame.
 */
#include "battle/ShotTrail.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(ShotTrail);

void ShotTrail::Start() {
    burst_ = GetComponent<engine::ParticleBurst>();
    last_ = transform()->position();
}

void ShotTrail::LateUpdate() {
    if (!burst_) return;
    const engine::Vector3 p = transform()->position();
    const engine::Vector3 d = p - last_;
    last_ = p;
    const float moved = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (moved < 0.01f) return;
    // A move of 1.7 units gives 3 motes; the clamp gives 1 for short moves and 6 at most.
    burst_->Emit(std::clamp(static_cast<int>(moved / 0.5f), 1, 6));
}
