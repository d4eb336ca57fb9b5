/*
 * Runs the shared steering with movement in the physics step and levelling in the frame update.
 */
#include "legacy/MovePlayerv05092018.h"

REGISTER_COMPONENT(MovePlayerv05092018);

void MovePlayerv05092018::Deserialize(const engine::Settings& s) { s.Read("speedRot", speedRot); }

void MovePlayerv05092018::Update() { LevelStep(); }

void MovePlayerv05092018::FixedUpdate() {
    // Runs before the move so that a ship touching land has moved cleared and its cool-down
    // refilled first.
    LandStep();
    MoveStep(engine::Time::fixedDeltaTime);
}

ButtonSteering::Buttons MovePlayerv05092018::ButtonRects() const {
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    return {{20, h - 250, 280, 200}, {350, h - 250, 280, 200}, {w - 300, h - 250, 280, 200}};
}
