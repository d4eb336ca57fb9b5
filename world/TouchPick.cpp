/*
 * Returns the object under a new touch, or null as soon as one test fails. The ray comes from the
 * mouse position, while the phase and the UI test use touch 0.
 */
#include "world/TouchPick.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace touchpick {

engine::GameObject* TouchedObject(engine::Ray& ray, engine::RaycastHit& hit) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return nullptr;
    ray = cam->ScreenPointToRay(engine::Input::mousePosition());
    // The ray is already written here, so a null result does not mean ray and hit are unchanged.
    if (!engine::Physics::Raycast(ray, hit)) return nullptr;
    if (engine::Input::touchCount() == 0) return nullptr;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase != engine::TouchPhase::Began) return nullptr;
    // Panels and buttons take their own touches.
    if (engine::EventSystem::IsPointerOverGameObject(touch.fingerId)) return nullptr;
    return hit.gameObject;
}

}  // namespace touchpick
