/*
 * Supplies the shared steering with speeds from the settings and with buttons scaled to the
 * screen, moving in Update and handling land and levelling in FixedUpdate.
 */
#include "legacy/MovePlayer.h"

REGISTER_COMPONENT(MovePlayer);

void MovePlayer::Deserialize(const engine::Settings& s) {
    s.Read("speedPlayer", speedPlayer);
    s.Read("speedRot", speedRot);
}

void MovePlayer::Start() {
    // The base Start finds the rigidbody that the movement step drives, so it must still be called
    // from here.
    ButtonSteering::Start();
    // A 1280 x 720 screen gives buttons of 200 x 133.
    buttonWidth = engine::Mathf::RoundToInt(engine::Screen::width / 6.4f);
    buttonHeight = engine::Mathf::RoundToInt(engine::Screen::height / 5.4f);
}

void MovePlayer::Update() { MoveStep(engine::Time::deltaTime); }

void MovePlayer::FixedUpdate() {
    LandStep();
    LevelStep();
}

ButtonSteering::Buttons MovePlayer::ButtonRects() const {
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    const float bw = static_cast<float>(buttonWidth), bh = static_cast<float>(buttonHeight);
    return {{20, h - bh - 20, bw, bh}, {bw + 40, h - bh - 20, bw, bh}, {w - bw - 50, h - bh - 20, bw, bh}};
}
