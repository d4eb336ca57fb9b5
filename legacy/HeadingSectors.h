#pragma once
#include "engine/Engine.h"

// The velocity of a button-steered ship (MovePlayer, MovePlayer1,
// MovePlayerv05092018) by heading sector: the heading in degrees about the
// vertical axis picks one of 25 sectors, each with a fixed split of the
// speed between x and z. The split is not normalised (45 degrees sails at
// about 0.71 of the speed), and [340, 355) has 0.85 for z, as the ships
// always sailed.
struct HeadingSectors {
    struct Sector {
        float from;  // the sector is [from, next sector's from)
        float x, z;  // velocity per unit of speed
    };
    static constexpr int kCount = 25;
    static const Sector kTable[kCount];

    // Headings outside [0, 360] are first brought into [0, 360).
    static engine::Vector3 Velocity(float heading, float speed);
};
