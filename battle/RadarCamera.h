#pragma once
// The camera that draws the radar marks (layer "Minimap") into the radar
// square of the battle screen: it looks straight down on the whole field and
// keeps its viewport on the square at every window size. The radar picture,
// translucent in the middle, is drawn over it in the GUI pass.
#include "engine/Engine.h"

class RadarCamera : public engine::Component {
public:
    void LateUpdate() override;
};
