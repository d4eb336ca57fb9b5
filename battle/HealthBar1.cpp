#include "battle/HealthBar1.h"

#include "battle/ShipClass.h"

REGISTER_COMPONENT(HealthBar1);

using engine::ElementScan;
using engine::GameObject;
using engine::PersistentStore;

void HealthBar1::Awake() { currScene = engine::SceneManager::ActiveSceneName(); }

void HealthBar1::SwitchComponent(GameObject* go, const char* type, bool on) {
    if (!go) return;
    if (engine::Component* c = go->GetComponentByTypeName(type)) c->enabled = on;
}

void HealthBar1::SetChildActive(const char* path, bool on) {
    if (engine::Transform* t = transform()->Find(path)) t->gameObject->SetActive(on);
}

void HealthBar1::Start() {
    s_battle = PersistentStore::GetString("battle_scene");
    s_battle_arena = PersistentStore::GetString("arena_scene");
    engine::Transform* shot = transform()->Find("ShotButton1");
    GameObject* shotGO = shot ? shot->gameObject : nullptr;
    if (gameObject->CompareTag("Player")) {
        s_health = GetHealthPlayer();
        SwitchComponent(gameObject, "PatrolMove", false);
        SwitchComponent(shotGO, "EnemyShoot", false);
        SwitchComponent(gameObject, "PlayerMove", true);
        SwitchComponent(shotGO, "PlayerShoot", true);
        SwitchComponent(shotGO, "InventoryWeapon", false);
        s_prefab_ship = PersistentStore::GetString("player_prefab");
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
        s_prefab_ship = GetPrefabNameEnemy(gameObject->name);
        s_health = GetHealthEnemy(gameObject->name);
        SwitchComponent(gameObject, "PatrolMove", true);
        if (ShipClass::Armed(s_prefab_ship)) {
            SetChildActive("ShotButton1/goShoot1/CinemaCamera", false);
            SwitchComponent(shotGO, "EnemyShoot", true);
            SwitchComponent(gameObject, "PlayerMove", false);
            SwitchComponent(shotGO, "PlayerShoot", false);
            SwitchComponent(shotGO, "InventoryWeapon", false);
            SetChildActive("ShotButton1/goShoot1/ShotPlane1", false);
            if (ShipClass::BowWeapons(s_prefab_ship) == 2) SetChildActive("ShotButton1/goShoot2/ShotPlane1", false);
        }
    }
    engine::Transform* red = transform()->Find("goHealthBar/RedBar_0");
    engine::Transform* blue = transform()->Find("goHealthBar/BlueBar_0");
    sprHealthBar = red ? red->gameObject : nullptr;
    sprBgHealthBar = blue ? blue->gameObject : nullptr;
    auto parsed = ElementScan::ParseInt(s_health);
    if (!parsed) throw engine::DataError("ship \"" + gameObject->name + "\": health \"" + s_health + "\" is not an integer");
    health = healthMax = *parsed;
    if (gameObject->CompareTag("Player")) {
        if (sprHealthBar) sprHealthBar->SetActive(false);
        if (sprBgHealthBar) sprBgHealthBar->SetActive(false);
        PersistentStore::SetInt("player_ship_health", health);
    } else if (sprHealthBar) {
        healthBarLength = sprHealthBar->transform->localScale.x;
    }
    if (currScene == "3_BattleScene") {
        dirscene = PersistentStore::GetString("dirscene");
        if (dirscene == "0") dir = 1.0f;
        if (dirscene == "180") {
            dir = -1.0f;
            MirrorRedBar();
        }
    } else if ((currScene == "4_ArenaScene" || currScene == "5_CorsairScene") && gameObject->CompareTag("Enemy")) {
        MirrorRedBar();
    }
}

void HealthBar1::MirrorRedBar() {
    if (!sprHealthBar) return;
    sprHealthBar->transform->localPosition.x = -sprHealthBar->transform->localPosition.x;
    sprHealthBar->transform->Touch();
    if (auto* sprite = sprHealthBar->GetComponent<engine::SpriteRenderer>()) sprite->flipX = !sprite->flipX;
}

std::string HealthBar1::GetHealthPlayer() {
    int32_t slot = PersistentStore::GetInt("prefab_id");
    if (slot == 1) healthKey_ = PersistentStore::GetString("prefab1");
    else if (slot == 2) healthKey_ = PersistentStore::GetString("prefab2");
    else if (slot == 3) healthKey_ = PersistentStore::GetString("prefab3");
    return ElementScan::LastMatch(kShipTable, "ship", "prefab", healthKey_, "health").value_or(s_health);
}

std::string HealthBar1::GetPrefabNameEnemy(const std::string& nameGO) {
    std::optional<std::string> found;
    if (currScene == "3_BattleScene")
        found = ElementScan::LastMatch("XML_Store/XML_enemy/BattleScene/" + s_battle, "enemy", "name", nameGO, "prefab");
    else if (currScene == "4_ArenaScene")
        found = ElementScan::LastMatch("XML_Store/XML_enemy/ArenaScene/" + s_battle_arena, "enemy", "name", nameGO,
                                       "prefab");
    else if (currScene == "5_CorsairScene") {
        i_id1 = PersistentStore::GetInt(nameGO + "ep");
        found = ElementScan::LastMatch(kShipTable, "ship", "id", std::to_string(i_id1), "prefab");
    }
    if (found) enemyPrefab_ = *found;
    return enemyPrefab_;
}

std::string HealthBar1::GetHealthEnemy(const std::string& nameGO) {
    return ElementScan::LastMatch(kShipTable, "ship", "prefab", GetPrefabNameEnemy(nameGO), "health").value_or(s_health);
}
