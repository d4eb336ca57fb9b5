#pragma once
// The flying child of a catapult stone: the hit behaviour with weapon record "2".
#include "battle/ProjectileHit.h"

class DestroyBullet1 : public ProjectileHit {
public:
    DestroyBullet1() : ProjectileHit("2") {}
};
