/*
 * Registers the component; its behaviour is inherited from ProjectileHit.
 */
#include "battle/DestroyBulletBallista1.h"

REGISTER_COMPONENT(DestroyBulletBallista1);
