#pragma once
#include "engine/Engine.h"

// Holds the selection glow of a fleet item; content only.
class psSelectShip : public engine::Component {
public:
    engine::GameObject* psSelectedShip = nullptr;
    void Awake() override { psSelectedShip = gameObject; }
};
