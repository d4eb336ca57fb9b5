/*
 * Registers the camera; following and easing are inherited from FollowCamera4.
 */
#include "battle/FollowCamera3.h"

REGISTER_COMPONENT(FollowCamera3);
