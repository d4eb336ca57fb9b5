#pragma once
// The touch test of the map scenes: the object under a touch that begins in
// this frame, found by a ray from the main camera, unless the touch is on UI.
#include "engine/physics/Physics.h"

namespace touchpick {

// Fills ray and hit; nullptr when nothing is hit, no touch began in this
// frame, or the touch is over a panel or button.
engine::GameObject* TouchedObject(engine::Ray& ray, engine::RaycastHit& hit);

}  // namespace touchpick
