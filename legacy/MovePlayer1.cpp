/*
 * Supplies the shared steering with a speed from the settings and fixed-size buttons, moving in
 * Update and levelling in FixedUpdate.
 */
#include "legacy/MovePlayer1.h"

REGISTER_COMPONENT(MovePlayer1);

void MovePlayer1::Deserialize(const engine::Settings& s) {
    s.Read("speedPlayer", speedPlayer);
    s.Read("speedRot", speedRot);
}

void MovePlayer1::Update() { MoveStep(engine::Time::deltaTime); }

void MovePlayer1::FixedUpdate() {
    LandStep();
    LevelStep();
}

ButtonSteering::Buttons MovePlayer1::ButtonRects() const {
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    // The third button clears the second from a width of 930 up.
    return {{20, h - 250, 280, 200}, {350, h - 250, 280, 200}, {w - 300, h - 250, 280, 200}};
}
