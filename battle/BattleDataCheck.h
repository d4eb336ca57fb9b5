#pragma once
// Whether the data of the battle about to be set up can make a fair fight:
// every ship that will sail has a record whose health is a whole number in
// range, every weapon's damage that is a number one in range, every speed and position a finite
// number in range, and the tables and layout can be read. Anything else would
// hand out a free victory (an enemy that sinks in its first frame), heal on a
// hit, or make a battle that never ends; the set-up refuses it instead and
// sends the player back to the city, with nothing paid and nothing lost.
#include <cstdint>
#include <string>

class BattleDataCheck {
public:
    static constexpr int kMaxHealth = 1000000;
    static constexpr int kMaxDamage = 100000;
    static constexpr float kMaxSpeed = 1000.0f;      // world units, or radians, per second
    static constexpr float kMaxPosition = 10000.0f;  // world units from the origin, each axis
    // A layout's enemies beyond this many are left out (and logged once): each
    // one costs every frame, and no layout of the game comes near it.
    static constexpr int kMaxEnemies = 100;
    // A layout file larger than this is refused: every ship's lookups read the
    // whole file each time, so its size costs every frame, and the game's own
    // layouts are a few hundred bytes.
    static constexpr uintmax_t kMaxLayoutBytes = 64 * 1024;

    // "" when the battle of `scene` ("3_BattleScene", "4_ArenaScene",
    // "5_CorsairScene") may be set up from the store's choice; else why not.
    static std::string Check(const std::string& scene);
};
