#pragma once
#include "engine/Engine.h"

// Tints the object's own material a faint red (10 % alpha) when it starts,
// whatever colour the scene gave it. Nothing happens per frame.
class Transparent : public engine::Component {
public:
    engine::Color color = engine::Color::Black();

    void Deserialize(const engine::Settings& s) override;
    void Start() override;
};
