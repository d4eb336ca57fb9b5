#pragma once
// The names the game's folders wire each other by, named once (as StoreKeys.h
// names the store's keys): scenes, data files and the component types that
// are switched by name. The texts are those of the content files (scene file
// names, data paths, "type" entries of templates), so a text here changes
// only with the content.

// Scenes (content/Scenes/NAME.scene.json)
namespace scenes {
inline constexpr const char* kMap = "1_StrategicMap";
inline constexpr const char* kCity = "2_SceneCity";
inline constexpr const char* kLane = "3_BattleScene";
inline constexpr const char* kArena = "4_ArenaScene";
inline constexpr const char* kCorsair = "5_CorsairScene";
}  // namespace scenes

// Data files (content/XML_Store/..., without ".xml")
namespace files {
inline constexpr const char* kShipTable = "XML_Store/XML_ship/health_ship";  // every ship's record
inline constexpr const char* kCityList = "XML_Store/XML_city/citylist";      // every city of the map
}  // namespace files

// Component types switched on and off by name
namespace types {
inline constexpr const char* kPatrolMove = "PatrolMove";
inline constexpr const char* kEnemyShoot = "EnemyShoot";
inline constexpr const char* kPlayerMove = "PlayerMove";
inline constexpr const char* kPlayerShoot = "PlayerShoot";
inline constexpr const char* kInventoryWeapon = "InventoryWeapon";
inline constexpr const char* kMainCameraMoving = "MainCameraMoving";
}  // namespace types
