/*
 * Start sets a random speed and the turning limits, and Update moves along x and z together, with
 * bmove holding the direction. Each axis covers 0.06 to 0.15 units a second.
 */
#include "world/TornadoMoving.h"

REGISTER_COMPONENT(TornadoMoving);

void TornadoMoving::Start() {
    speed = engine::Random::Range(0.04f, 0.1f);
    engine::Vector3 p = transform()->position();
    posX1 = p.x - 2.0f;
    posX2 = p.x + 2.0f;
    posZ1 = p.z - 2.0f;
    posZ2 = p.z + 2.0f;
    bmove = true;
}

void TornadoMoving::Update() {
    engine::Vector3 p = transform()->position();
    float step = 1.5f * speed * engine::Time::deltaTime;
    if (bmove) {
        if (p.x <= posX2 && p.z <= posZ2) transform()->Translate({step, 0, step}, true);
        else bmove = false;
    }
    // Not an else, so a turn made above already moves back in this frame.
    if (!bmove) {
        if (p.x >= posX1 && p.z >= posZ1) transform()->Translate({-step, 0, -step}, true);
        else bmove = true;
    }
}
