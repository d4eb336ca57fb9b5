#pragma once
#include "engine/Engine.h"

// Marks the ship object of the selected fleet slot; content only.
class SelectedShip : public engine::Component {
public:
    int i_prefab_id = 0;
    void Deserialize(const engine::Settings& s) override { s.Read("i_prefab_id", i_prefab_id); }
};
