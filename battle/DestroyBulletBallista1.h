#pragma once
// The flying child of a ballista bolt: the hit behaviour with weapon record "1".
#include "battle/ProjectileHit.h"

class DestroyBulletBallista1 : public ProjectileHit {
public:
    DestroyBulletBallista1() : ProjectileHit("1") {}
};
