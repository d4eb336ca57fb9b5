#pragma once
#include "legacy/ButtonSteering.h"

// Button steering with buttons sized to the screen (a sixth of its width, a
// fifth of its height): moves every frame at speedPlayer, levels every physics step.
//
// Scene settings: "speedPlayer" (default 2), "speedRot" (default 15).
class MovePlayer : public ButtonSteering {
public:
    float speedPlayer = 2.0f;

    void Deserialize(const engine::Settings& s) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    Buttons ButtonRects() const override;

protected:
    float MovingSpeed() const override { return speedPlayer; }
};
