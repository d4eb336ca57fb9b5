/*
 * Keeps a ship's health from setup to sinking. Start uses the object's tag to switch on the
 * steering and weapons of the right side, then loads the health and prepares the bar. Collisions
 * with known projectiles lower the health, and Update sees when it reaches zero and runs Sink each
 * frame until the wreck is destroyed. The tag ties these steps together: it selects the setup,
 * decides how a hit is shown, and is cleared when sinking begins.
 */
#include "battle/HealthBar1.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "battle/BattleTime.h"
#include "battle/EnemyRecord.h"
#include "battle/ProjectileHit.h"
#include "battle/ShipClass.h"
#include "battle/ShipWeapons.h"
#include "core/Names.h"
#include "core/ShipTable.h"
#include "core/StoreKeys.h"

REGISTER_COMPONENT(HealthBar1);

using engine::ElementScan;
using engine::GameObject;
using engine::PersistentStore;

void HealthBar1::Awake() { currScene = engine::SceneManager::ActiveSceneName(); }

// The type name is checked before the object, so a wrong name is reported even when there is
// nothing to switch. A known type that the object lacks is passed over silently.
void HealthBar1::SwitchComponent(GameObject* go, const char* type, bool on) {
    if (!engine::ComponentRegistry::Has(type)) {
        // A misspelt name would leave a ship steered or armed by the wrong side; said once.
        static std::set<std::string> said;
        if (said.insert(type).second) engine::Log::Error(std::string("HealthBar1: no component type \"") + type + "\" to switch");
        return;
    }
    if (!go) return;
    if (engine::Component* c = go->GetComponentByTypeName(type)) c->enabled = on;
}

void HealthBar1::SetChildActive(const char* path, bool on) {
    if (engine::Transform* t = transform()->Find(path)) t->gameObject->SetActive(on);
}

void HealthBar1::Start() {
    s_battle = PersistentStore::GetString(keys::kBattleScene);
    s_battle_arena = PersistentStore::GetString(keys::kArenaScene);
    engine::Transform* shot = transform()->Find("ShotButton1");
    GameObject* shotGO = shot ? shot->gameObject : nullptr;
    // Player and enemy ships carry the same set of components, so each branch turns its own side's
    // on and the other's off. A weapon switch does nothing when "ShotButton1" is absent.
    if (gameObject->CompareTag("Player")) {
        s_health = GetHealthPlayer();
        SwitchComponent(gameObject, types::kPatrolMove, false);
        SwitchComponent(shotGO, types::kEnemyShoot, false);
        SwitchComponent(gameObject, types::kPlayerMove, true);
        SwitchComponent(shotGO, types::kPlayerShoot, true);
        SwitchComponent(shotGO, types::kInventoryWeapon, false);
        s_prefab_ship = PersistentStore::GetString(keys::kPlayerPrefab);
        int bow = ShipClass::BowWeapons(s_prefab_ship);
        if (bow == 1) {
            SetChildActive("ShotButton1/goShoot1/ShotPlane1", true);
        } else if (bow == 2) {
            SetChildActive("ShotButton1/goShoot1/CinemaCamera", true);
            SetChildActive("ShotButton1/goShoot1/ShotPlane1", true);
            SetChildActive("ShotButton1/goShoot2/ShotPlane1", true);
        }
    }
    if (gameObject->CompareTag("Enemy")) {
        // The template name comes first because the armed and bow weapon checks below depend on
        // it.
        s_prefab_ship = GetPrefabNameEnemy(gameObject->name);
        s_health = GetHealthEnemy(gameObject->name);
        SwitchComponent(gameObject, types::kPatrolMove, true);
        // An unarmed enemy gets only its patrol movement switched on; its weapon parts stay as the
        // scene set them.
        if (ShipClass::Armed(s_prefab_ship)) {
            SetChildActive("ShotButton1/goShoot1/CinemaCamera", false);
            SwitchComponent(shotGO, types::kEnemyShoot, true);
            SwitchComponent(gameObject, types::kPlayerMove, false);
            SwitchComponent(shotGO, types::kPlayerShoot, false);
            SwitchComponent(shotGO, types::kInventoryWeapon, false);
            SetChildActive("ShotButton1/goShoot1/ShotPlane1", false);
            if (ShipClass::BowWeapons(s_prefab_ship) == 2) SetChildActive("ShotButton1/goShoot2/ShotPlane1", false);
        }
    }
    engine::Transform* red = transform()->Find("goHealthBar/RedBar_0");
    engine::Transform* blue = transform()->Find("goHealthBar/BlueBar_0");
    sprHealthBar = red ? red->gameObject : nullptr;
    sprBgHealthBar = blue ? blue->gameObject : nullptr;
    // Health arrives as text from the ship table. Text that is not an integer stops the setup with
    // an error naming the ship, so no ship sails on with a made-up value.
    auto parsed = ElementScan::ParseInt(s_health);
    if (!parsed) throw engine::DataError("ship \"" + gameObject->name + "\": health \"" + s_health + "\" is not an integer");
    health = healthMax = *parsed;
    // The player's bar over the ship is hidden and the health goes to the store instead, here and
    // after each hit.
    if (gameObject->CompareTag("Player")) {
        if (sprHealthBar) sprHealthBar->SetActive(false);
        if (sprBgHealthBar) sprBgHealthBar->SetActive(false);
        PersistentStore::SetInt(keys::kPlayerShipHealth, health);
    } else if (sprHealthBar) {
        healthBarLength = sprHealthBar->transform->localScale.x;
    }
    // In the lane, the stored direction sets both the side a wreck drifts to and whether the bar
    // is mirrored: "0" gives a drift towards negative x, "180" towards positive x with a mirrored
    // bar. In the other two battle kinds only enemy bars are mirrored.
    if (currScene == scenes::kLane) {
        dirscene = PersistentStore::GetString(keys::kDirscene);
        if (dirscene == "0") dir = 1.0f;
        if (dirscene == "180") {
            dir = -1.0f;
            MirrorRedBar();
        }
    } else if ((currScene == scenes::kArena || currScene == scenes::kCorsair) && gameObject->CompareTag("Enemy")) {
        MirrorRedBar();
    }
}

// Moves the red bar to the opposite side of its parent's origin and flips its picture to match. A
// second call would undo the first, so Start makes it at most once per ship.
void HealthBar1::MirrorRedBar() {
    if (!sprHealthBar) return;
    sprHealthBar->transform->localPosition.x = -sprHealthBar->transform->localPosition.x;
    sprHealthBar->transform->Touch();
    if (auto* sprite = sprHealthBar->GetComponent<engine::SpriteRenderer>()) sprite->flipX = !sprite->flipX;
}

// The chosen slot, 1 to 3, selects which stored template name is looked up in the ship table.
// Another slot number leaves the earlier key in place, and an unknown template leaves the health
// text unchanged.
std::string HealthBar1::GetHealthPlayer() {
    int32_t slot = PersistentStore::GetInt(keys::kPrefabId);
    if (slot == 1) healthKey_ = PersistentStore::GetString(keys::kPrefab1);
    else if (slot == 2) healthKey_ = PersistentStore::GetString(keys::kPrefab2);
    else if (slot == 3) healthKey_ = PersistentStore::GetString(keys::kPrefab3);
    if (auto ship = shiptable::ByTemplate(healthKey_)) return ship->Text("health");
    return s_health;
}

std::string HealthBar1::GetPrefabNameEnemy(const std::string& nameGO) {
    if (currScene == scenes::kCorsair) i_id1 = PersistentStore::GetInt(keys::EnemyShipId(nameGO));
    if (auto found = EnemyRecord::Attr(currScene, s_battle, s_battle_arena, nameGO, "prefab")) enemyPrefab_ = *found;
    return enemyPrefab_;
}

// The layout or corsair record supplies only the template name; the health itself is taken from
// the ship table under that name.
std::string HealthBar1::GetHealthEnemy(const std::string& nameGO) {
    if (auto ship = shiptable::ByTemplate(GetPrefabNameEnemy(nameGO))) return ship->Text("health");
    return s_health;
}

void HealthBar1::OnCollisionEnter(const engine::Collision& c) {
    if (!c.gameObject) return;
    const std::string name = c.gameObject->name;
    ElementScan scan(ShipWeapons::kWeaponTable);
    // The colliding object's name is matched against the "sphere" of each "bullet" element. The
    // scan runs to the end of the table, so the last match wins if a name occurs twice.
    while (scan.Next()) {
        if (scan.IsEnd() || scan.Name() != "bullet" || scan.Attr("sphere") != name) continue;
        s_sphere1 = scan.Attr("sphere").value_or("");
        s_damage1 = scan.Attr("damage").value_or("");
    }
    // The sphere field survives from earlier hits. An object not in the table differs from it, so
    // touching land or another ship does not repeat the last damage.
    if (name != s_sphere1) return;
    auto damage = ElementScan::ParseInt(s_damage1);
    if (!damage) throw engine::DataError("weapon \"" + s_sphere1 + "\": damage \"" + s_damage1 + "\" is not an integer");
    health -= *damage;
    // Only the counters depend on the shooter's side; damage has already been taken, even from the
    // ship's own side. A shot with no side recorded is left out of both counts.
    if (auto* shot = c.gameObject->GetComponent<ProjectileHit>(); shot && !shot->side.empty())
        ++(shot->side == gameObject->tag ? ownSideHits : hitsTaken);
    if (gameObject->CompareTag("Player")) {
        PersistentStore::SetInt(keys::kPlayerShipHealth, health);
    } else {
        // The length becomes the remaining share of full health: 30 left of 120 gives a bar scaled
        // to 0.25. The check avoids dividing by zero for a ship that started with no health.
        if (healthMax != 0) healthBarLength = static_cast<float>(health) / static_cast<float>(healthMax);
        // Past zero the bar is empty rather than drawn mirrored.
        if (sprHealthBar) {
            sprHealthBar->transform->localScale = {std::max(0.0f, healthBarLength), 1, 1};
            sprHealthBar->transform->Touch();
        }
    }
}

void HealthBar1::TurnBarToPlayer() {
    if (!gameObject->CompareTag("Enemy") || (currScene != scenes::kArena && currScene != scenes::kCorsair)) return;
    if (!player_) player_ = GameObject::Find("goPlayer");
    engine::Transform* bar = transform()->Find("goHealthBar");
    if (!player_ || !bar) return;
    engine::Vector3 from = bar->position(), to = player_->transform->position();
    // Taking the bar's own height keeps the direction level, so the bar turns towards the player
    // without tipping. When the two are at the same spot no direction is left, and the step is
    // skipped.
    to.y = from.y;
    if (engine::Vec3::SqrMagnitude(to - from) < 1e-8f) return;
    bar->SetRotation(engine::Quat::Slerp(bar->rotation(), engine::Quat::LookRotation(to - from),
                                         BattleTime::Ease(30.0f, engine::Time::deltaTime)));
}

void HealthBar1::Update() {
    TurnBarToPlayer();
    if (health > 0) return;
    Sink();
}

// Runs every frame once health is gone. The tag is read first because it is cleared further down:
// only the first pass sees an enemy and removes its minimap marker.
void HealthBar1::Sink() {
    const bool enemy = gameObject->CompareTag("Enemy");
    health = 0;
    SwitchComponent(gameObject, types::kPatrolMove, false);
    if (enemy && (currScene == scenes::kArena || currScene == scenes::kCorsair))
        if (engine::Transform* marker = transform()->Find("minimap_enemy"))
            if (!marker->gameObject->destroyRequested()) engine::Destroy(marker->gameObject);
    if (engine::Transform* shot = transform()->Find("ShotButton1")) SwitchComponent(shot->gameObject, types::kEnemyShoot, false);
    // With the collider off, the wreck takes no more hits through it.
    if (auto* box = GetComponent<engine::BoxCollider>()) box->enabled = false;
    // Searches by tag, such as the one for the edge arrows, no longer find the ship from here on.
    gameObject->tag = "Untagged";
    const float dt = engine::Time::deltaTime;
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->isKinematic = false;
        // Held level and at the waterline while afloat; free to go under now.
        body->constraints = engine::RigidbodyConstraints::FreezeRotation;
        // The drift's speed as it was made at 60 frames a second, whatever the frame rate:
        // a wreck slides the same 90 units in its 12 seconds at 25 frames a second as at 120.
        body->SetVelocity(engine::Vector3(dir * -450.0f, -50.0f, 0) * BattleTime::kFrame);
    }
    // The hull lists to one side as it fills.
    const float listing = engine::Mathf::Clamp01((12.0f - timedown) / 5.0f);
    // The list grows over the first 5 seconds and then holds. With 9.5 seconds left the share is
    // 0.5, giving 3 degrees about x and 12 about z, while the heading is kept.
    engine::Vector3 e = transform()->eulerAngles();
    transform()->SetEulerAngles({6.0f * listing, e.y, 24.0f * listing});
    timedown -= dt;
    if (timedown <= 0) {
        timedown = 0;
        engine::Destroy(gameObject);
    }
}

// The two hit counts can add up to less than the hits that cost health, since shots without a side
// are not counted.
void HealthBar1::DumpExtra(nlohmann::json& j) const {
    j["health"] = health;
    j["healthMax"] = healthMax;
    j["hitsTaken"] = hitsTaken;
    j["ownSideHits"] = ownSideHits;
}
