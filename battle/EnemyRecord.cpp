/*
 * Picks the table and the matching key by scene name, and ElementScan::LastMatch reads the
 * attribute. Any other scene name gives nothing.
 */
#include "battle/EnemyRecord.h"

#include "core/StoreKeys.h"
#include "engine/Engine.h"

std::optional<std::string> EnemyRecord::Attr(const std::string& scene, const std::string& battle,
                                             const std::string& arena, const std::string& nameGO,
                                             const std::string& attribute) {
    using engine::ElementScan;
    if (scene == "3_BattleScene")
        return ElementScan::LastMatch("XML_Store/XML_enemy/BattleScene/" + battle, "enemy", "name", nameGO, attribute);
    if (scene == "4_ArenaScene")
        return ElementScan::LastMatch("XML_Store/XML_enemy/ArenaScene/" + arena, "enemy", "name", nameGO, attribute);
    if (scene == "5_CorsairScene") {
        // The lookup takes two steps: the object name leads to a stored number, and that number as
        // text is matched against "id", so a stored 3 selects the ship with id "3".
        const int32_t id = engine::PersistentStore::GetInt(keys::EnemyShipId(nameGO));
        return ElementScan::LastMatch("XML_Store/XML_ship/health_ship", "ship", "id", std::to_string(id), attribute);
    }
    return std::nullopt;
}
