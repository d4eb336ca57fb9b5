#pragma once
#include "legacy/ButtonSteering.h"

// Button steering with fixed 280 x 200 buttons: moves every frame at
// speedPlayer, levels every physics step.
//
// Scene settings: "speedPlayer" (default 2), "speedRot" (default 15).
class MovePlayer1 : public ButtonSteering {
public:
    float speedPlayer = 2.0f;

    MovePlayer1() {
        buttonWidth = 280;
        buttonHeight = 200;
    }
    void Deserialize(const engine::Settings& s) override;
    void Update() override;
    void FixedUpdate() override;
    Buttons ButtonRects() const override;

protected:
    float MovingSpeed() const override { return speedPlayer; }
};
