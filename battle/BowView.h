#pragma once
// The bow view's camera belongs to the first bow weapon, but stands just past
// the stem and looks ahead along the ship's heading (tipped down a little,
// rocking with the hull) rather than wherever the weapon has turned: the
// picture is the sea before the bow, not the ship's own sail or stem post.
// The weapon's aiming line still shows its aim.
// Scene settings: "pitch" (degrees down, default 7), "height" (over the deck, default 2.2).
#include "engine/Engine.h"

class BowView : public engine::Component {
public:
    float pitch = 7.0f;
    float height = 2.2f;

    void Deserialize(const engine::Settings& s) override;
    void LateUpdate() override;
};
