#pragma once
// The nearest object of a tag within a distance band [min, max], compared by
// squared distance in the order the tag search returns the objects; a later
// object replaces the best only when strictly nearer. Nothing when none is in
// the band. Shared by the player's and the enemies' target searches. The
// tag's objects are gathered once a frame and whenever the hierarchy changes;
// an object that takes the tag by a bare assignment, in a frame where the
// hierarchy stays as it is, is found from the next frame.
#include <string>

#include "engine/Engine.h"

class NearestByTag {
public:
    static engine::GameObject* Find(const engine::Vector3& from, const std::string& tag, float min, float max);
};
