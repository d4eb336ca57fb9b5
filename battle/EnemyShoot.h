#pragma once
// An armed enemy's weapons: the firing mechanics it shares with the player's
// (aiming by class, arcs, salvos), with a random spread per projectile and a
// 6-second reload. The bow record is the one read when the enemy starts; the
// side record is read again for every side projectile. The target is the
// player's ship: fixed at start in the lane battle, the nearest within 350
// units every frame in the arena and corsair battles. The first salvo leaves
// after 5 seconds with a target, then one every 6 seconds.
#include <cstdint>
#include <string>

#include "battle/ShipWeapons.h"

class EnemyShoot : public ShipWeapons {
public:
    float deltaX = 0.0f, deltaY = 0.0f;
    std::string s_prefab;               // template name from the latest lookup
    std::string s_weap_id, s_weap_board;  // weapon ids from the latest lookups
    std::string s_battle, s_battle_arena;
    int32_t enemy_prefab_id = 0;
    engine::GameObject* GO = nullptr;    // the ship's root
    std::string currScene;

    EnemyShoot() { loadRate = 6.0f; }
    void Awake() override;
    void Start() override;
    void Update() override;

    // The object tagged "Player" nearest to this one with min <= distance <= max.
    engine::GameObject* FindClosestPlayer(float min, float max);
    // The enemy's template name, bow weapon id and side weapon id by the
    // ship's root name; each keeps its previous value without a match.
    std::string GetPrefabNameEnemy(const std::string& nameGO);
    std::string GetWeaponID(const std::string& nameGO);
    std::string GetWeaponIDBoard(const std::string& nameGO);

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
    void GetWeaponBoard() override { ReadWeapon(GetWeaponIDBoard(GO->name), s_path_board, s_sphere_board); }
    engine::Vector3 AimPoint() override { return target->transform->position(); }
    engine::Vector3 LaunchVelocity() override;

private:
};
