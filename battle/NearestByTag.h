#pragma once
// The nearest object of a tag within a distance band [min, max], compared by
// squared distance in the order the tag search returns the objects; a later
// object replaces the best only when strictly nearer. Nothing when none is in
// the band. Shared by the player's and the enemies' target searches.
#include <string>

#include "engine/Engine.h"

class NearestByTag {
public:
    static engine::GameObject* Find(const engine::Vector3& from, const std::string& tag, float min, float max);
};
