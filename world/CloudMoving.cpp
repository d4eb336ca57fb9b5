/*
 * Start picks a random speed in units per second and sets limits around the starting x: a start at
 * 10 gives 7 to 13.
 */
#include "world/CloudMoving.h"

REGISTER_COMPONENT(CloudMoving);

void CloudMoving::Start() {
    speed = engine::Random::Range(0.04f, 0.1f);
    float x = transform()->position().x;
    posX1 = x - 3.0f;
    posX2 = x + 3.0f;
    bmove = true;
}

void CloudMoving::Update() {
    float x = transform()->position().x;
    float step = speed * engine::Time::deltaTime;
    // A cloud passes a limit by at most one step before it turns.
    if (bmove) {
        if (x <= posX2) transform()->Translate({step, 0, 0}, true);
        else bmove = false;  // turn back in this same frame
    }
    if (!bmove) {
        if (x >= posX1) transform()->Translate({-step, 0, 0}, true);
        else bmove = true;
    }
}
