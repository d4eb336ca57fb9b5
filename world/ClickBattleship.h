#pragma once
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"

// City waters: a touch on an enemy ship, a mission target or a corsair starts
// the matching battle.
class ClickBattleship : public engine::Component {
public:
    engine::Ray ray;
    engine::RaycastHit hit;
    std::string s_battle, s_battle_arena, s_name, s_gomap, s_scene, s_xmlfile, s_sound, s_go;
    std::optional<engine::ElementScan> reader;
    std::string currScene;

    static constexpr const char* kBattleList = "XML_Store/XML_enemy/BattleScene/battlelist";
    static constexpr const char* kArenaList = "XML_Store/XML_enemy/ArenaScene/arenalist";

    void Awake() override;
    void Update() override;

    // Looks up and starts the battle for a touched object of tag s_tag.
    void GetSceneName(const std::string& s_tag);

private:
    // Scans a list for the entry named `name` and loads `scene` when it has a layout file.
    void StartListedBattle(const char* list, const std::string& name, const char* soundAttr, const char* layoutKey,
                           const char* soundKey, const char* scene);
};
