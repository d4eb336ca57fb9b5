#pragma once
// How the battle's motions keep the same pace at any frame rate. An easing
// that covers a share of the way each frame covers 1 - e^(-rate * dt): the same
// share per second however the second is cut into frames (at 60 frames a
// second it is within a few per cent of rate * dt). A turn written per physics
// step of 0.02 seconds keeps its rate per second if the step is ever changed.
// A motion written per frame of the 60 frames a second it was made at moves by
// that much per sixtieth of a second.
class BattleTime {
public:
    static constexpr float kStep = 0.02f;         // the physics step the per-step turns were written for
    static constexpr float kFrame = 1.0f / 60.0f;  // the frame the per-frame motions were written for

    // The share of the way to go this frame for an easing of `rate` per second.
    static float Ease(float rate, float dt);
    // A turn of `degrees` per step of 0.02 seconds, for the physics step now running.
    static float PerStep(float degrees);
};
