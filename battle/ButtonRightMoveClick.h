#pragma once
// The battle screen's turn-right button: while it is held in an arena or corsair
// battle, "goPlayer" turns 0.3 degrees right every physics step.
#include <string>

#include "engine/Engine.h"

class ButtonRightMoveClick : public engine::Component {
public:
    bool mouseDownRight = false;
    engine::GameObject* Player = nullptr;
    float speedRot1 = 0.3f;
    float X1 = -546, X2 = 546, Z1 = -546, Z2 = 546;
    float X = 0, Z = 0;
    std::string currScene;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Deserialize(const engine::Settings& s) override;

    void OnPointerDown();
    void OnPointerUp() { mouseDownRight = false; }
};
