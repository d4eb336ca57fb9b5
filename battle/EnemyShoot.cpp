/*
 * Drives an enemy ship's weapons: each frame it picks a target, draws a new projectile speed,
 * aims, and fires when the countdown runs out. Start must resolve the ship's template name before
 * its fire points, and read the stored battle names before any lookup by ship name.
 */
#include "battle/EnemyShoot.h"

#include "battle/EnemyRecord.h"
#include "battle/NearestByTag.h"
#include "battle/ShipClass.h"
#include "core/Names.h"
#include "core/StoreKeys.h"

REGISTER_COMPONENT(EnemyShoot);

void EnemyShoot::ReadArcs() {
    if (ShipClass::SideWeapons(s_prefab_ship) == 0) return;
    DetectLSFireDirect();
    DetectRSFireDirect();
}

void EnemyShoot::Aim() {
    if (!target) return;
    RotateCannon();
    RotateBoardCannon();
}

// The sideways spread is even about zero, while the vertical one leans upwards, with its middle at
// 2.5. The forward speed is the one drawn in Update, so it does not change within a salvo.
engine::Vector3 EnemyShoot::LaunchVelocity() {
    deltaX = engine::Random::Range(-15.7f, 15.7f);
    deltaY = engine::Random::Range(-5.7f, 10.7f);
    return {deltaX, deltaY, speed};
}

void EnemyShoot::Awake() { currScene = engine::SceneManager::ActiveSceneName(); }

engine::GameObject* EnemyShoot::FindClosestPlayer(float min, float max) {
    return NearestByTag::Find(transform()->position(), "Player", min, max);
}

std::string EnemyShoot::GetPrefabNameEnemy(const std::string& nameGO) {
    if (currScene == scenes::kCorsair) enemy_prefab_id = engine::PersistentStore::GetInt(keys::EnemyShipId(nameGO));
    if (auto v = EnemyRecord::Attr(currScene, s_battle, s_battle_arena, nameGO, "prefab")) s_prefab = *v;
    return s_prefab;
}

// Also refreshes the side weapon id, although only the bow id is returned.
std::string EnemyShoot::GetWeaponID(const std::string& nameGO) {
    if (auto v = EnemyRecord::Attr(currScene, s_battle, s_battle_arena, nameGO, "weap_id")) s_weap_id = *v;
    if (auto v = EnemyRecord::Attr(currScene, s_battle, s_battle_arena, nameGO, "weap_board")) s_weap_board = *v;
    return s_weap_id;
}

std::string EnemyShoot::GetWeaponIDBoard(const std::string& nameGO) {
    if (auto v = EnemyRecord::Attr(currScene, s_battle, s_battle_arena, nameGO, "weap_board")) s_weap_board = *v;
    return s_weap_board;
}

void EnemyShoot::Start() {
    GO = transform()->root()->gameObject;
    s_battle = engine::PersistentStore::GetString(keys::kBattleScene);
    s_battle_arena = engine::PersistentStore::GetString(keys::kArenaScene);
    // The lookup needs both stored names read above, and CheckTypeShip below works from the
    // template name set here.
    s_prefab_ship = GetPrefabNameEnemy(GO->name);
    CheckTypeShip();
    timeRemaining = 5;
    GetWeapon(GetWeaponID(GO->name));
    if (currScene == scenes::kLane) {
        target = engine::GameObject::FindWithTag("Player");
    } else {
        target = FindClosestPlayer(0, 350);
    }
}

void EnemyShoot::Update() {
    if (currScene == scenes::kLane) {
        // The lane target stays the player's ship while it sinks; its handle
        // says when it is gone.
    } else {
        target = FindClosestPlayer(0, 350);
    }
    speed = engine::Random::Range(75.0f, 145.0f);
    ReadArcs();
    // Without a target the countdown stands still, so it resumes from the same value when a
    // player's ship comes within range.
    if (!target) return;
    s_prefab_ship = GetPrefabNameEnemy(GO->name);
    Aim();
    timeRemaining -= engine::Time::deltaTime;
    if (timeRemaining <= 0) {
        const float late = timeRemaining;  // how far past its time the salvo leaves, at this frame rate
        s_prefab_ship = GetPrefabNameEnemy(GO->name);
        // The lateness was saved beforehand because the salvo starts a new countdown. It is zero
        // or negative, so adding it shortens the next wait: a salvo 0.02 seconds late makes the
        // following one due 0.02 seconds sooner.
        Salvo();
        // The next salvo counts from when this one was due: the same rhythm at any frame rate.
        timeRemaining += late;
    }
}
