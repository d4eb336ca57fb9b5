/*
 * Finds the main camera's drag component by type name on each call and switches its enabled flag.
 */
#include "core/MapDragging.h"

#include "core/Names.h"
#include "engine/Engine.h"

engine::Component* MapDragging::Mover() {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->gameObject->GetComponentByTypeName(types::kMainCameraMoving) : nullptr;
}

bool MapDragging::IsOn() {
    engine::Component* drag = Mover();
    return drag && drag->enabled;
}

void MapDragging::Set(bool on, StillLocked stillLocked) {
    engine::Component* drag = Mover();
    if (!drag) return;
    drag->enabled = on;
    // stillLocked is asked when the delayed call runs, so a panel opened later in the frame still
    // counts.
    if (on && stillLocked) drag->Invoke([drag, stillLocked] { if (stillLocked()) drag->enabled = false; }, 0.0f);
}
