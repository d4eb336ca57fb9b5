#pragma once
// Where an enemy ship's data come from, by battle kind: its "enemy" element in
// the lane or arena layout (matched by the ship's object name), or in a corsair
// battle the ship record whose "id" is the ship id stored under the name
// followed by "ep". The health bar and the enemy's weapons both look up here.
#include <optional>
#include <string>

class EnemyRecord {
public:
    // The value of `attribute` in the last matching element; nothing when none
    // matches or it lacks the attribute. `scene` is the active battle scene,
    // `battle` and `arena` the stored "battle_scene" and "arena_scene".
    static std::optional<std::string> Attr(const std::string& scene, const std::string& battle,
                                           const std::string& arena, const std::string& nameGO,
                                           const std::string& attribute);
};
