#pragma once
#include "legacy/ButtonSteering.h"

// Button steering with fixed 280 x 200 buttons that sails at speed 1 and
// moves in the physics step, levelling every frame; land does not freeze its
// rotation.
//
// Scene settings: "speedRot" (default 15).
class MovePlayerv05092018 : public ButtonSteering {
public:
    static constexpr float kMovingSpeed = 1.0f;

    MovePlayerv05092018() {
        buttonWidth = 280;
        buttonHeight = 200;
        speed = 3.0f;  // until the first move
    }
    void Deserialize(const engine::Settings& s) override;
    void Update() override;
    void FixedUpdate() override;
    Buttons ButtonRects() const override;

protected:
    float MovingSpeed() const override { return kMovingSpeed; }
    bool FreezesOnLand() const override { return false; }
};
