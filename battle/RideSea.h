#pragma once
// A hull that rides the sea: every frame it samples the shown ocean at the
// bow, the stern and both sides of its ship, and eases the ship's visible
// parts ("Hull", and the weapon models on their mounts) to the mean height
// and to the pitch and roll of that water. The root, which physics, steering
// and the outcome read, stays level, and so do the mounts and fire points:
// only what is drawn rides, so a battle plays the same whatever the sea does.
// Scene settings: "length", "beam" (sampling spread, default from the box
// collider), "response" (seconds to follow the water, default 0.9).
#include <string>
#include <vector>

#include "engine/Engine.h"

class RideSea : public engine::Component {
public:
    float length = 0;  // 0: the box collider's length
    float beam = 0;    // 0: the box collider's width
    float response = 0.9f;

    // The pose now applied to the riding parts.
    float heave() const { return heave_; }
    float pitch() const { return pitch_; }  // degrees, bow up positive
    float roll() const { return roll_; }    // degrees, starboard up positive

    void Deserialize(const engine::Settings& s) override;
    void Start() override;
    void LateUpdate() override;

private:
    struct Part {
        engine::Transform* t;
        engine::Vector3 home;
        engine::Quaternion homeRotation;
    };
    engine::Transform* hull_ = nullptr;
    engine::Vector3 hullHome_{0, 0, 0};
    std::vector<Part> weapons_;  // the models on the weapon mounts
    float heave_ = 0, pitch_ = 0, roll_ = 0;
    bool first_ = true;
};
