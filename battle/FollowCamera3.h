#pragma once
// Follows a ship from a fixed direction, looking down on it: the camera stands
// `distance` x 0.7071 towards -z from the ship at the eased height.
#include "battle/FollowCamera4.h"

class FollowCamera3 : public FollowCamera4 {
protected:
    // Forward pitched down 45 degrees: its horizontal part is 0.7071 along +z.
    engine::Vector3 Behind(float) const override { return {0, 0, 0.7071f}; }
};
