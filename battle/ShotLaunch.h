#pragma once
// On a projectile's root: when the shot starts it flashes at the weapon it
// leaves (the effect template "MuzzleFlash1", thrown along its flight) and
// plays that weapon's report, the effect named after the projectile template.
#include "engine/Engine.h"

class ShotLaunch : public engine::Component {
public:
    static constexpr const char* kFlash = "BattleScene/Prefab_effects/MuzzleFlash1";
    void Start() override;
};
