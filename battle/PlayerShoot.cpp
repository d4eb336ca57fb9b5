/*
 * Picks the player's target, keeps the guns on it and fires when the button is pressed. Update
 * runs the countdown that gates firing, searches for the nearest enemy afresh each frame and turns
 * the cannons only when it found one; direct fire from the side weapons is checked separately,
 * whenever the ship has some. Fire, called by the button listener that Start adds, uses the target
 * last found. Weapon data is looked up by ids from the persistent store.
 */
#include "battle/PlayerShoot.h"

#include "battle/NearestByTag.h"
#include "battle/ShipClass.h"
#include "core/Names.h"
#include "core/StoreKeys.h"

REGISTER_COMPONENT(PlayerShoot);

using engine::PersistentStore;

void PlayerShoot::Deserialize(const engine::Settings& s) { s.Read("rotSpeedOpenSea", rotSpeedOpenSea); }

void PlayerShoot::Awake() { currScene = engine::SceneManager::ActiveSceneName(); }

engine::GameObject* PlayerShoot::FindClosestEnemy(float min, float max) {
    return NearestByTag::Find(transform()->position(), "Enemy", min, max);
}

void PlayerShoot::Start() {
    s_prefab_ship = PersistentStore::GetString(keys::kPlayerPrefab);
    CheckTypeShip();
    if (currScene != scenes::kLane) rotSpeed = rotSpeedOpenSea;
    if (currScene == scenes::kLane) target = FindClosestEnemy(10, 160);
    else if (gameObject->CompareTag("Player")) target = FindClosestEnemy(25, 200);
    canvasUISceneBattle = engine::GameObject::Find("CanvasUISceneBattle");
    engine::GameObject* btn = engine::GameObject::Find(kBtnShoot);
    btnCanvasUISceneBattleShoot = btn ? btn->GetComponent<engine::Button>() : nullptr;
    if (btnCanvasUISceneBattleShoot) fireListener_ = btnCanvasUISceneBattleShoot->onClick.AddListener([this] { Fire(); });
    else engine::Log::Error("PlayerShoot: no fire button at \"" + std::string(kBtnShoot) + "\"");
    engine::GameObject* txt = engine::GameObject::Find(kTxtTime);
    txtTimeRemaining = txt ? txt->GetComponent<engine::Text>() : nullptr;
    if (txtTimeRemaining) txtTimeRemaining->SetText("");
}

void PlayerShoot::Update() {
    timeRemaining -= engine::Time::deltaTime;
    // With 2.3 seconds left the text is 3, with 2.7 it is 4; adding 1 keeps it from showing 0
    // before firing is allowed again.
    if (txtTimeRemaining)
        txtTimeRemaining->SetText(timeRemaining > 0 ? std::to_string(engine::Mathf::RoundToInt(timeRemaining + 1)) : "");
    target = currScene == scenes::kLane ? FindClosestEnemy(10, 160) : FindClosestEnemy(20, 800);
    if (ShipClass::SideWeapons(s_prefab_ship) > 0) {
        DetectLSFireDirect();
        DetectRSFireDirect();
    }
    if (target) {
        RotateCannon();
        RotateBoardCannon();
    }
    speed = engine::Random::Range(75.0f, 145.0f);
}

void PlayerShoot::OnDestroy() {
    if (btnCanvasUISceneBattleShoot && fireListener_) btnCanvasUISceneBattleShoot->onClick.RemoveListener(fireListener_);
}

void PlayerShoot::Fire() {
    // A battle standing still (paused, or held for a tutorial panel) throws nothing.
    if (!target || engine::Time::timeScale == 0.0f) return;
    dist = engine::Vec3::Distance(target->transform->position(), transform()->position());
    // Outside the lane targets are tracked up to 800 units away, but a shot needs one within 200:
    // an enemy at 500 is aimed at and not fired on.
    if (dist <= 200 && timeRemaining <= 0) {
        s_prefab_ship = PersistentStore::GetString(keys::kPlayerPrefab);
        ShootProjectile();
    }
}

void PlayerShoot::GetWeapon() {
    s_id = PersistentStore::GetString(keys::kIdWeap);
    ReadWeapon(s_id, s_path, s_sphere, &s_name);
}

void PlayerShoot::GetWeaponBoard() {
    ReadWeapon(PersistentStore::GetString(keys::kBoardWeap), s_path_board, s_sphere_board);
}

// Needs a target, which it dereferences unchecked. The lane aims at the enemy's own position, the
// other battles at its goAim child, and a missing child stops with an error.
engine::Vector3 PlayerShoot::AimPoint() {
    if (currScene == scenes::kLane) return target->transform->position();
    engine::Transform* aim = target->transform->Find("goAim");
    if (!aim) throw engine::DataError("enemy \"" + target->name + "\" has no goAim to aim at");
    return aim->position();
}
