#pragma once
// An armed enemy's weapons: the firing mechanics it shares with the player's
// (aiming by class, arcs, salvos), with a random spread per projectile and a
// 6-second reload. The bow record is the one read when the enemy starts; the
// side record is read again for every side projectile. Choosing the target and
// timing the salvos belong to the enemy's own behaviour, which calls Salvo().
#include <string>

#include "battle/ShipWeapons.h"

class EnemyShoot : public ShipWeapons {
public:
    float deltaX = 0.0f, deltaY = 0.0f;
    std::string s_weap_board;  // the side weapon id

    EnemyShoot() { loadRate = 6.0f; }

    // Finds the fire points for `s_prefab_ship`.
    void FindFirePoints() { CheckTypeShip(); }
    // Reads the arcs, when the class has side weapons.
    void ReadArcs();
    // Aims the bow and side weapons at `target` one step.
    void Aim();
    // Fires a salvo at `target` by class with the current `speed`.
    void Salvo() { ShootProjectile(); }
    // Reads the bow record for `id` (kept for every later bow projectile).
    void GetWeapon(const std::string& id) { ReadWeapon(id, s_path, s_sphere); }

protected:
    void BowRecord() override {}
    void GetWeaponBoard() override { ReadWeapon(s_weap_board, s_path_board, s_sphere_board); }
    engine::Vector3 AimPoint() override { return target->transform->position(); }
    engine::Vector3 LaunchVelocity() override;
};
