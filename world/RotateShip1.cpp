/*
 * Registers RotateShip1 as a component; its behaviour is inherited from RotateShip.
 */
#include "world/RotateShip1.h"

REGISTER_COMPONENT(RotateShip1);
