/*
 * Points its object at the origin and records the unnormalised vector to it.
 */
#include "world/DirectionPlane.h"

REGISTER_COMPONENT(DirectionPlane);

void DirectionPlane::LateUpdate() {
    directionVector = -transform()->position();
    transform()->LookAt(engine::Vector3{0, 0, 0});
}
