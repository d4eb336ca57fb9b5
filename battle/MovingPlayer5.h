#pragma once
// An earlier movement component, kept for old content: it pushes its object
// forward at a speed drawn from 4 to 7 every physics step and toggles between
// the main and the cinema camera. Its left and right buttons do nothing.
#include "engine/Engine.h"

class MovingPlayer5 : public engine::Component {
public:
    float speed = 0.0f;
    float rotX = 0.0f, rotY = 0.0f, rotZ = 0.0f;
    bool cinemaCam = true;
    engine::Camera* goMainCamera = nullptr;
    engine::Camera* goCinemaCamera = nullptr;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void ToggleCamera();
};
