/*
 * Each update turns the object by its rate times the frame's time, so the spin speed does not
 * depend on the frame rate.
 */
#include "dev/RotateForGallery.h"

#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"
#include "engine/time/Time.h"

namespace engine {

REGISTER_COMPONENT(RotateForGallery);

void RotateForGallery::Update() { transform()->Rotate(degreesPerSecond * Time::deltaTime, true); }

void RotateForGallery::Deserialize(const Settings& s) { s.Read("degreesPerSecond", degreesPerSecond); }

}  // namespace engine
