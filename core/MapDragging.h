#pragma once
// Map dragging: the map camera's drag component ("MainCameraMoving" on the
// main camera), which panels switch off while they are open. Every switch of
// it goes through here, so it is found one way; scenes without it are left as
// they are.

namespace engine {
class Component;
}

class MapDragging {
public:
    // Asked once this frame's handlers have run, after dragging was switched
    // on: true keeps the map still after all (a panel is still shown).
    using StillLocked = bool (*)();

    // The drag component of the main camera, or nullptr.
    static engine::Component* Mover();
    static bool IsOn();
    // Switches dragging on or off at once; switching on is taken back at the
    // end of this frame's handlers when `stillLocked` says so.
    static void Set(bool on, StillLocked stillLocked = nullptr);
};
