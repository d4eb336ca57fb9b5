/*
 * Registers the component; its behaviour is inherited from ProjectileHit.
 */
#include "battle/DestroyBullet1.h"

REGISTER_COMPONENT(DestroyBullet1);
