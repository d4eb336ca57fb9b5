#pragma once
// A short shake of the camera it sits on, after the follow camera has placed
// it: a blow to the player's ship is felt, in every battle kind. Put it after
// the camera's follow component, whose LateUpdate runs first.
#include "engine/Engine.h"

class CameraShake : public engine::Component {
public:
    // Shakes for `seconds`, `strength` units at first, fading out.
    void Shake(float strength, float seconds);
    float left() const { return time_; }
    // The main camera's shake, if it has one.
    static CameraShake* Active();

    void LateUpdate() override;

private:
    float time_ = 0, length_ = 0, strength_ = 0;
};
