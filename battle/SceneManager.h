#pragma once
// The battle set-up of the three battle scenes: the sea, the enemy ships and
// the player's ship from the ship table, the layout and the player's fleet;
// what the other battle components read about the player's ship goes to the
// store; the health text and the sky. (The engine's scene loader is
// engine::SceneManager; this one only sets a battle up.)
#include <cstdint>
#include <string>

#include "core/Names.h"
#include "engine/Engine.h"

class SceneManager : public engine::Component {
public:
    static constexpr const char* kSkyList = "XML_Store/XML_skybox/skyboxlist";
    static constexpr const char* kBattleLayouts = "XML_Store/XML_enemy/BattleScene/";
    static constexpr const char* kArenaLayouts = "XML_Store/XML_enemy/ArenaScene/";
    static constexpr const char* kShipTemplates = "BattleScene/Prefab_ship/";
    // The physics sides of the two fleets: a ship's firing arcs sense the
    // other fleet's hulls only.
    static constexpr uint32_t kPlayerSide = 1, kEnemySide = 2;
    static constexpr const char* kHealthText =
        "CanvasUISceneBattle/Panel/ScrollViewUp/ContentCenter/p_health_ship/t_health_ship";

    std::string s_battle, s_battle_arena, s_rotY, s_prefab, s_name1, s_weap_id, s_weap_board, s_health, s_material;
    int32_t i_prefab_id = 0;
    int32_t i_level = 0;
    int32_t enemy_quantity = 0;
    int32_t enemy_prefab_id = 0;
    int32_t player_prefab_id = 0;
    float f_speed = 0.0f;
    int32_t i_health_ship = 0;
    engine::Text* t_health_ship = nullptr;
    engine::GameObject* GO = nullptr;
    engine::GameObject* cv = nullptr;
    engine::GameObject* goWater = nullptr;
    std::string currScene;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ClearSceneEnemy();
    void ClearScenePlayer();
    void LoadPlayerEnemy();
    void LoadEnemyCorsair();
    void SetPlayerWeap_id();
    void CanvasUI();
    void LoadSkybox();

    std::string GetPlayerPrefab(int32_t slot);
    int32_t GetPlayerPrefabID(const std::string& prefab);
    std::string GetEnemyPrefab(int32_t id);
    float ShipSpeed(const std::string& prefab);

    // Instantiates a ship template (failing the set-up when it does not exist),
    // names and tags it. Ships float: their hulls never touch the sea's collider.
    engine::GameObject* CreateShip(const std::string& prefab, const std::string& name, const std::string& tag);
    void MakeDynamic(engine::GameObject* ship);
    // False for the layout's n-th enemy beyond the cap (said once, at the first).
    static bool UnderEnemyCap(int n, const std::string& layout);
    void AddMarker(engine::GameObject* ship, const char* markerName);
};
