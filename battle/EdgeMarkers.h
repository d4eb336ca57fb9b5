#pragma once
// Arrows at the border of the battle screen pointing at every enemy out of
// view (behind the camera too), so the player always knows where to turn.
// Drawn in the immediate-mode GUI pass; sizes follow the screen height.
#include "engine/Engine.h"

class EdgeMarkers : public engine::Component {
public:
    // Where the arrow for an enemy at `screen` (pixels, origin bottom left, z
    // the distance along the view) goes on a w x h screen: its tip in GUI
    // coordinates and the unit direction it points; false when the enemy is in view.
    static bool Place(const engine::Vector3& screen, float w, float h, engine::Vector2& tip, engine::Vector2& dir);

    void OnGUI() override;
};
