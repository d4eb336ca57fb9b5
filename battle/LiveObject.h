#pragma once
// Whether an object noted in an earlier frame is still part of the active
// scene. Ships are destroyed when they have sunk; a component that keeps a
// ship across frames (an enemy's target, the player it sails at) asks here
// before it looks at it again. The name guards against a new object that
// happens to take the place of one that is gone.
#include <string>

#include "engine/Engine.h"

class LiveObject {
public:
    static bool InScene(const engine::GameObject* object, const std::string& name);
};
