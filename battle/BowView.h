#pragma once
// The bow view's camera rides on the first bow weapon, but looks ahead along
// the ship's heading (tipped down a little, rocking with the hull) rather
// than wherever the weapon has turned: the picture is the sea before the bow,
// not the ship's own sail. The weapon's aiming line still shows its aim.
// Scene settings: "pitch" (degrees down, default 7).
#include "engine/Engine.h"

class BowView : public engine::Component {
public:
    float pitch = 7.0f;

    void Deserialize(const engine::Settings& s) override;
    void LateUpdate() override;
};
