/*
 * Registers the camera; without a target it stays where it is.
 */
#include "battle/FollowCamera3D.h"

REGISTER_COMPONENT(FollowCamera3D);
