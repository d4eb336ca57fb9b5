#pragma once
#include "world/RotateShip.h"

// The same hull tilt as RotateShip, placed on other map ships.
class RotateShip1 : public RotateShip {};
