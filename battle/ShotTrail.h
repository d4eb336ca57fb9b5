#pragma once
// A streak behind a shot in flight: every frame the shot moved, its particle
// burst (on the same object) lets out a few more motes where it is, one for
// each half unit travelled, so fast shots leave as dense a trail as slow ones.
#include "engine/Engine.h"

class ShotTrail : public engine::Component {
public:
    void Start() override;
    void LateUpdate() override;

private:
    engine::ParticleBurst* burst_ = nullptr;
    engine::Vector3 last_{0, 0, 0};
};
