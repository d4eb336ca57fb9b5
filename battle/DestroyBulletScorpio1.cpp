/*
 * Registers the component; its behaviour is inherited from ProjectileHit.
 */
#include "battle/DestroyBulletScorpio1.h"

REGISTER_COMPONENT(DestroyBulletScorpio1);
