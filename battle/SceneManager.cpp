/*
 * Sets up a battle in two stages: Awake settles which layout the scene uses, and Start checks the
 * data, clears out tagged ships, then creates the enemies before the player. The steps pass data
 * through the store as well as through members: a key is written, then read back by a later step,
 * so their order matters. Several members, s_prefab above all, are overwritten by each ship
 * created and double as the fallback result of the lookup helpers. Once set up, Update only copies
 * the player's stored health to the screen.
 */
#include "battle/SceneManager.h"

#include "battle/BattleDataCheck.h"
#include "core/FleetSelection.h"
#include "core/Names.h"
#include "core/ShipTable.h"
#include "core/StoreKeys.h"

REGISTER_COMPONENT(SceneManager);

using engine::ElementScan;
using engine::GameObject;
using engine::PersistentStore;

void SceneManager::Awake() {
    currScene = engine::SceneManager::ActiveSceneName();
    // Every battle draws its own spread and picks: from the run's seed when one
    // was given, so a seeded run replays, else from the clock.
    engine::Random::Reseed();
    // The battle sails the player's own ship, whatever the store's selection says.
    FleetSelection::MakeValid();
    // Only these two scenes get their sea here; the lane scene creates none in this class.
    if (currScene == scenes::kCorsair || currScene == scenes::kArena)
        goWater = engine::Instantiate("Ocean/OceanArena", engine::Vec3::Zero(), transform()->rotation());
    // A default layout name is written back to the store, because LoadPlayerEnemy reads the key
    // again instead of using the member set here.
    if (currScene == scenes::kLane) {
        s_battle = PersistentStore::GetString(keys::kBattleScene);
        if (s_battle.empty()) {
            s_battle = "scen_position3v2";
            PersistentStore::SetString(keys::kBattleScene, s_battle);
        }
    }
    if (currScene == scenes::kArena) {
        s_battle_arena = PersistentStore::GetString(keys::kArenaScene);
        if (s_battle_arena.empty()) {
            s_battle_arena = "arena_scene1v1";
            PersistentStore::SetString(keys::kArenaScene, s_battle_arena);
        }
    }
}

void SceneManager::Start() {
    // A battle its data cannot make fair is not set up at all: no ship sails,
    // nothing is paid or lost, and the player is back in the city.
    if (std::string unfair = BattleDataCheck::Check(currScene); !unfair.empty()) {
        engine::Log::Error("battle set-up refused, back to the city: " + unfair);
        engine::SceneManager::LoadScene(scenes::kCity);
        // LoadScene does not end this method, so without the return the set-up below would still
        // run.
        return;
    }
    // Both clears work by tag, so they must come before LoadPlayerEnemy, whose new ships carry the
    // same tags and would be destroyed too.
    ClearSceneEnemy();
    ClearScenePlayer();
    LoadPlayerEnemy();
    CanvasUI();
    LoadSkybox();
}

// The pointer is null until CanvasUI has found the text, and stays null when Start refused the
// battle. A stored health of zero or less is not shown: the text keeps its last value, at first
// the ship table's health set by CanvasUI.
void SceneManager::Update() {
    if (!t_health_ship) return;
    int32_t health = PersistentStore::GetInt(keys::kPlayerShipHealth);
    if (health > 0) t_health_ship->SetText(std::to_string(health));
}

void SceneManager::ClearSceneEnemy() {
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Enemy")) engine::Destroy(go);
}

void SceneManager::ClearScenePlayer() {
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Player")) engine::Destroy(go);
}

// Overwrites s_prefab and GO, so a caller that needs the player's template after creating enemies
// must look it up again. A missing template throws instead of returning null, which is why callers
// use the result unchecked.
GameObject* SceneManager::CreateShip(const std::string& prefab, const std::string& name, const std::string& tag) {
    s_prefab = prefab;
    GO = engine::Instantiate(kShipTemplates + prefab);
    if (!GO) throw engine::DataError("battle set-up: no ship template \"" + prefab + "\" for " + name);
    GO->name = name;
    GO->tag = tag;
    // The sea's collider is there for projectiles; a hull resting in it would only grind.
    for (GameObject* water : GameObject::FindGameObjectsWithTag("Water"))
        for (engine::Collider* sea : water->GetComponents<engine::Collider>())
            for (engine::Collider* hull : GO->GetComponentsInChildren<engine::Collider>(true))
                if (!hull->isTrigger) engine::Physics::IgnoreCollision(sea, hull);
    const uint32_t side = tag == "Player" ? kPlayerSide : kEnemySide;
    // Triggers are included here, unlike in the water loop above, so a ship's firing arcs carry
    // its side as well as its hull.
    for (engine::Collider* c : GO->GetComponentsInChildren<engine::Collider>(true)) c->SetSide(side);
    return GO;
}

// Called for arena and corsair ships only; in the lane a ship's body stays as its template made
// it.
void SceneManager::MakeDynamic(GameObject* ship) {
    if (auto* body = ship->GetComponent<engine::Rigidbody>()) body->isKinematic = false;
}

// The marker becomes a child of the ship and so moves with it. When its template is missing, the
// ship sails on without a mark.
void SceneManager::AddMarker(GameObject* ship, const char* markerName) {
    cv = engine::Instantiate(std::string("Canvas/MinimapRadar/Prefabs/") + markerName);
    if (!cv) return;
    cv->name = markerName;
    cv->transform->SetPosition(ship->transform->position());
    cv->transform->SetParent(ship->transform, true);
}

// Takes a running count that starts at 1. The test for exactly one past the cap logs the error a
// single time, however many enemies follow.
bool SceneManager::UnderEnemyCap(int n, const std::string& layout) {
    if (n == BattleDataCheck::kMaxEnemies + 1)
        engine::Log::Error("battle set-up: " + engine::LogValue(layout) + " has more than " +
                           std::to_string(BattleDataCheck::kMaxEnemies) + " enemies; the rest are left out");
    return n <= BattleDataCheck::kMaxEnemies;
}

void SceneManager::LoadPlayerEnemy() {
    if (currScene == scenes::kLane) {
        s_battle = PersistentStore::GetString(keys::kBattleScene);
        const std::string layout = kBattleLayouts + s_battle;
        {
            // A separate first pass, so the heading is known before any enemy is created, wherever
            // the rotation element stands in the layout. If there are several, the last one
            // counts.
            ElementScan scan(layout);
            while (scan.Next()) {
                if (scan.IsEnd() || scan.Name() != "rotation") continue;
                s_rotY = scan.Attr("rotY").value_or("");
                PersistentStore::SetString(keys::kDirscene, s_rotY);
            }
        }
        ElementScan scan(layout);
        int enemies = 0;
        while (scan.Next()) {
            // The count is raised last in the condition, so only enemy elements add to it; those
            // over the cap are counted but skipped.
            if (scan.IsEnd() || scan.Name() != "enemy" || !UnderEnemyCap(++enemies, layout)) continue;
            s_name1 = scan.Attr("name").value_or("");
            std::string prefab = scan.Attr("prefab").value_or("");
            auto yaw = ElementScan::ParseInt(s_rotY);
            if (!yaw) throw engine::DataError(layout + ": rotation rotY \"" + s_rotY + "\" is not an integer");
            GameObject* ship = CreateShip(prefab, s_name1, "Enemy");
            // Enemies and player get the same heading, the layout's value plus a quarter turn: a
            // rotY of 90 turns them to 180.
            ship->transform->SetRotation(engine::Quat::Euler(0, static_cast<float>(*yaw + 90), 0));
            AddMarker(ship, "minimap_enemy");
        }
        i_prefab_id = PersistentStore::GetInt(keys::kPrefabId);
        s_prefab = GetPlayerPrefab(i_prefab_id);
        s_rotY = PersistentStore::GetString(keys::kDirscene);
        auto yaw = ElementScan::ParseInt(s_rotY);
        if (!yaw) throw engine::DataError(layout + ": rotation rotY \"" + s_rotY + "\" is not an integer");
        GameObject* player = CreateShip(s_prefab, "goPlayer", "Player");
        player->transform->SetRotation(engine::Quat::Euler(0, static_cast<float>(*yaw + 90), 0));
        AddMarker(player, "minimap_player");
        // Must be stored before SetPlayerWeap_id, which reads the template name back from this
        // key.
        PersistentStore::SetString(keys::kPlayerPrefab, s_prefab);
        SetPlayerWeap_id();
    } else if (currScene == scenes::kArena) {
        s_battle_arena = PersistentStore::GetString(keys::kArenaScene);
        ElementScan scan(kArenaLayouts + s_battle_arena);
        int enemies = 0;
        while (scan.Next()) {
            if (scan.IsEnd() || scan.Name() != "enemy" || !UnderEnemyCap(++enemies, kArenaLayouts + s_battle_arena))
                continue;
            s_name1 = scan.Attr("name").value_or("");
            // No rotation is set in this branch, so arena ships keep the one they are instantiated
            // with.
            GameObject* ship = CreateShip(scan.Attr("prefab").value_or(""), s_name1, "Enemy");
            MakeDynamic(ship);
            AddMarker(ship, "minimap_enemy");
        }
        i_prefab_id = PersistentStore::GetInt(keys::kPrefabId);
        s_prefab = GetPlayerPrefab(i_prefab_id);
        GameObject* player = CreateShip(s_prefab, "goPlayer", "Player");
        MakeDynamic(player);
        AddMarker(player, "minimap_player");
        PersistentStore::SetString(keys::kPlayerPrefab, s_prefab);
        SetPlayerWeap_id();
        // ShipSpeed takes the template name from the store, so this too depends on the key written
        // just above.
        PersistentStore::SetFloat(keys::kSpeedPlayer, ShipSpeed(PersistentStore::GetString(keys::kPlayerPrefab)));
    } else if (currScene == scenes::kCorsair) {
        i_prefab_id = PersistentStore::GetInt(keys::kPrefabId);
        s_prefab = GetPlayerPrefab(i_prefab_id);
        // The player's table id has to be known first, since LoadEnemyCorsair picks the opponents
        // by it.
        player_prefab_id = GetPlayerPrefabID(s_prefab);
        LoadEnemyCorsair();
        // Looked up again because creating the enemies has left s_prefab holding an enemy's
        // template.
        s_prefab = GetPlayerPrefab(i_prefab_id);
        GameObject* player = CreateShip(s_prefab, "goPlayer", "Player");
        MakeDynamic(player);
        AddMarker(player, "minimap_player");
        PersistentStore::SetString(keys::kPlayerPrefab, s_prefab);
        SetPlayerWeap_id();
        PersistentStore::SetFloat(keys::kSpeedPlayer, ShipSpeed(PersistentStore::GetString(keys::kPlayerPrefab)));
    }
}

void SceneManager::LoadEnemyCorsair() {
    i_level = PersistentStore::GetInt(keys::kLevel);
    // The player's level sets the number of opponents: level 9 meets one, level 10 a random number
    // of them. A level outside both ranges gives zero, and the loop below does not run.
    if (i_level >= 0 && i_level <= 9) enemy_quantity = 1;
    else if (i_level >= 10 && i_level <= 99999) enemy_quantity = engine::Random::Range(2, 4);
    else enemy_quantity = 0;
    for (int n = 1; n <= enemy_quantity; ++n) {
        s_name1 = "goEnemy" + std::to_string(n);
        const int p = player_prefab_id;
        // The opponent's ship depends on the player's: id 4 always meets ship 11, while id 1 draws
        // from the low ids. The draw is repeated for each enemy, so one battle can mix ships.
        if (p >= 0 && p <= 2) enemy_prefab_id = engine::Random::Range(0, 3);
        else if (p >= 3 && p <= 6) enemy_prefab_id = 11;
        else if (p == 9 || p == 10) enemy_prefab_id = engine::Random::Range(0, 11);
        else if (p >= 11 && p <= 13) enemy_prefab_id = engine::Random::Range(0, 13);
        // 7, 8 and any other id keep the previous enemy's ship.
        s_prefab = GetEnemyPrefab(enemy_prefab_id);
        // The id is kept under the enemy's own name, giving each enemy of the battle a separate
        // entry.
        PersistentStore::SetInt(keys::EnemyShipId(s_name1), enemy_prefab_id);
        GameObject* ship = CreateShip(s_prefab, s_name1, "Enemy");
        MakeDynamic(ship);
        AddMarker(ship, "minimap_enemy");
    }
}

void SceneManager::SetPlayerWeap_id() {
    const std::string prefab = PersistentStore::GetString(keys::kPlayerPrefab);
    auto ship = shiptable::ByTemplate(prefab);
    if (!ship) return;
    s_weap_id = ship->Text("weap_id");
    PersistentStore::SetString(keys::kIdWeap, s_weap_id);
    // A board value above 10 is not stored, and the key keeps what it held before.
    if (ship->Int("weap_board") <= 10) {
        s_weap_board = ship->Text("weap_board");
        PersistentStore::SetString(keys::kBoardWeap, s_weap_board);
    }
}

void SceneManager::CanvasUI() {
    GameObject* go = GameObject::Find(kHealthText);
    t_health_ship = go ? go->GetComponent<engine::Text>() : nullptr;
    if (!t_health_ship) {
        engine::Log::Error("battle set-up: no health text at \"" + std::string(kHealthText) + "\"");
        return;
    }
    i_prefab_id = PersistentStore::GetInt(keys::kPrefabId);
    s_prefab = GetPlayerPrefab(i_prefab_id);
    if (auto ship = shiptable::ByTemplate(s_prefab)) {
        s_health = ship->Text("health");
        t_health_ship->SetText(s_health);
    }
}

void SceneManager::LoadSkybox() {
    const std::string gomap = PersistentStore::GetString(keys::kGomap);
    // Without a matching record s_material stays as it was, at first empty, which leads to an
    // empty sky path below.
    if (auto material = ElementScan::LastMatch(kSkyList, "skybox", "gomap", gomap, "material")) s_material = *material;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const std::string path = "BattleScene/Skybox/Materials/" + s_material;
    // A missing material leaves the sky without one (the camera's clear colour shows).
    cam->skyMaterial = !s_material.empty() && engine::Resources::Find(path, ".mat.json") ? path : "";
}

// Slots 1 to 3 name the stored templates; any other number returns the current s_prefab, whatever
// was last assigned to it.
std::string SceneManager::GetPlayerPrefab(int32_t slot) {
    if (slot == 1) return PersistentStore::GetString(keys::kPrefab1);
    if (slot == 2) return PersistentStore::GetString(keys::kPrefab2);
    if (slot == 3) return PersistentStore::GetString(keys::kPrefab3);
    return s_prefab;
}

// An unknown template leaves the member alone and returns its earlier value; GetEnemyPrefab and
// ShipSpeed fall back in the same way.
int32_t SceneManager::GetPlayerPrefabID(const std::string& prefab) {
    if (auto ship = shiptable::ByTemplate(prefab)) player_prefab_id = ship->Int("id");
    return player_prefab_id;
}

std::string SceneManager::GetEnemyPrefab(int32_t id) {
    if (auto ship = shiptable::ById(id)) s_prefab = ship->Text("prefab");
    return s_prefab;
}

float SceneManager::ShipSpeed(const std::string& prefab) {
    if (auto ship = shiptable::ByTemplate(prefab)) f_speed = ship->Float("speed");
    return f_speed;
}
