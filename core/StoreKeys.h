#pragma once
// Every key of the persistent store, named once. The texts are the stored
// format: stores already on players' devices hold exactly these names, so a
// text here never changes. Keys built at run time have a function below.
#include <array>
#include <string>

namespace keys {

// The fleet and the player
inline constexpr const char* kPrefabId = "prefab_id";  // selected fleet slot, 1 to 3
inline constexpr const char* kPrefab1 = "prefab1";     // ship templates of the fleet slots
inline constexpr const char* kPrefab2 = "prefab2";
inline constexpr const char* kPrefab3 = "prefab3";
inline constexpr const char* kSilver = "silver";
inline constexpr const char* kGold = "gold";
inline constexpr const char* kLevel = "level";
inline constexpr const char* kScore = "score";
inline constexpr const char* kShipId = "ship_id";  // ship shown in the shipyard's detail view

// The fleet slot n (1 to 3): "prefab" followed by n.
inline std::string ShipSlot(int n) { return "prefab" + std::to_string(n); }

// Goods counts, in list order
inline constexpr const char* kIron = "iron";
inline constexpr const char* kLead = "lead";
inline constexpr const char* kCopper = "copper";
inline constexpr const char* kStone = "stone";
inline constexpr const char* kGrain = "grain";
inline constexpr const char* kPurple = "purple";
inline constexpr const char* kFish = "fish";
inline constexpr const char* kWood = "wood";
inline constexpr const char* kBrick = "brick";
inline constexpr const char* kAmphore = "amphore";
inline constexpr const char* kTextile = "textile";
inline constexpr const char* kSalt = "salt";
inline constexpr const char* kMarble = "marble";
inline constexpr const char* kDates = "dates";
inline constexpr const char* kIncense = "incense";
inline constexpr const char* kSpices = "spices";
inline constexpr const char* kWine = "wine";
inline constexpr const char* kOlive = "olive";
inline constexpr const char* kOliveoil = "oliveoil";
inline constexpr const char* kGrapes = "grapes";
inline constexpr const char* kGlass = "glass";
inline constexpr std::array<const char*, 21> kGoods = {
    kIron, kLead,    kCopper,  kStone,   kGrain,  kPurple, kFish,  kWood,     kBrick,  kAmphore, kTextile,
    kSalt, kMarble, kDates,   kIncense, kSpices, kWine,   kOlive, kOliveoil, kGrapes, kGlass};

// The map and the city being entered
inline constexpr const char* kRegion = "region";
inline constexpr const char* kCityxml = "cityxml";
inline constexpr const char* kGomap = "gomap";
inline constexpr const char* kSoundCity = "sound_city";
inline constexpr const char* kMissionCity = "mission_city";
inline constexpr const char* kMissionTarget = "mission_target";
inline constexpr const char* kDateTime = "dateTime";            // first start of the strategic map
inline constexpr const char* kMapCameraPosX = "1MainCameraPosX";  // strategic-map camera
inline constexpr const char* kMapCameraPosZ = "1MainCameraPosZ";
inline constexpr const char* kCityCameraPosX = "2MainCameraPosX";  // city camera when a battle was chosen
inline constexpr const char* kCityCameraPosZ = "2MainCameraPosZ";

// The chosen battle and what the battle scenes hand to each other
inline constexpr const char* kEnemyGO = "enemyGO";
inline constexpr const char* kNameTargetGO = "nameTargetGO";
inline constexpr const char* kCorsairGO = "corsairGO";
inline constexpr const char* kBattleScene = "battle_scene";
inline constexpr const char* kArenaScene = "arena_scene";
inline constexpr const char* kSoundBattle = "sound_battle";
inline constexpr const char* kSoundArena = "sound_arena";
inline constexpr const char* kPlayerPrefab = "player_prefab";
inline constexpr const char* kSpeedPlayer = "speed_player";
inline constexpr const char* kIdWeap = "id_weap";
inline constexpr const char* kBoardWeap = "board_weap";
inline constexpr const char* kDirscene = "dirscene";
inline constexpr const char* kPlayerShipHealth = "player_ship_health";

// Results carried back to the city
inline constexpr const char* kResultBattle = "resultBattle";
inline constexpr const char* kAddSilver = "add_silver";
inline constexpr const char* kAddScore = "add_score";
inline constexpr const char* kWin1Name = "s_win1_name";  // loot slots: goods key and quantity
inline constexpr const char* kWin2Name = "s_win2_name";
inline constexpr const char* kWin3Name = "s_win3_name";
inline constexpr const char* kWin1Quantity = "s_win1_quantity";
inline constexpr const char* kWin2Quantity = "s_win2_quantity";
inline constexpr const char* kWin3Quantity = "s_win3_quantity";
// Loot slot n, 1 to 3.
inline const char* LootName(int n) {
    static constexpr const char* names[] = {kWin1Name, kWin2Name, kWin3Name};
    return names[n - 1];
}
inline const char* LootQuantity(int n) {
    static constexpr const char* quantities[] = {kWin1Quantity, kWin2Quantity, kWin3Quantity};
    return quantities[n - 1];
}

// Settings, language, rewarded videos, tutorial
inline constexpr const char* kLanguage = "language";
inline constexpr const char* kLangfile = "langfile";
inline constexpr const char* kAudioMute = "audioMute";
inline constexpr const char* kAudioVolume = "audioVolume";
inline constexpr const char* kAdtimes = "adtimes";  // videos shown in the current window
inline constexpr const char* kAdTime = "adTime";    // when the current window ends
inline constexpr const char* kIpiratesTutorial0 = "ipirates_tutorial0";
inline constexpr const char* kIpiratesTutorial01 = "ipirates_tutorial01";
inline constexpr const char* kIpiratesTutorial1 = "ipirates_tutorial1";
inline constexpr const char* kIpiratesTutorial2 = "ipirates_tutorial2";

// The player's rebound controls: "bind_key_" or "bind_pad_" followed by the
// action's id ("fire"), holding a key name ("Space") or a pad name ("Pad A").
inline std::string BoundKey(const std::string& action) { return "bind_key_" + action; }
inline std::string BoundPad(const std::string& action) { return "bind_pad_" + action; }

// Keys named after scene objects
// A beaten enemy, mission target or corsair: its object name holds kDead.
inline const std::string& Beaten(const std::string& objectName) { return objectName; }
inline constexpr const char* kDead = "dead";
// Ship table id of a corsair-battle enemy: its object name followed by "ep".
inline std::string EnemyShipId(const std::string& objectName) { return objectName + "ep"; }
// Patrol speed of an enemy ship in an arena or corsair battle: its object name.
inline const std::string& PatrolSpeed(const std::string& objectName) { return objectName; }

}  // namespace keys
