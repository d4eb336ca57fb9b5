#pragma once
// FollowCamera4 for a target named in the scene content; it never looks one up.
#include "battle/FollowCamera4.h"

class FollowCamera3D : public FollowCamera4 {
protected:
    bool FindsPlayer() const override { return false; }
};
