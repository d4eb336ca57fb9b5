#pragma once
// The flying child of a scorpio dart: the hit behaviour with weapon record "0".
#include "battle/ProjectileHit.h"

class DestroyBulletScorpio1 : public ProjectileHit {
public:
    DestroyBulletScorpio1() : ProjectileHit("0") {}
};
