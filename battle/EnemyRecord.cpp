/*
 * Chooses the source of an enemy's attribute by the active scene. An empty result covers an
 * unknown scene as well as a failed lookup, and the callers here then keep their earlier value.
 */
#include "battle/EnemyRecord.h"

#include "core/Names.h"
#include "core/ShipTable.h"
#include "core/StoreKeys.h"
#include "engine/Engine.h"

std::optional<std::string> EnemyRecord::Attr(const std::string& scene, const std::string& battle,
                                             const std::string& arena, const std::string& nameGO,
                                             const std::string& attribute) {
    using engine::ElementScan;
    if (scene == scenes::kLane)
        return ElementScan::LastMatch("XML_Store/XML_enemy/BattleScene/" + battle, "enemy", "name", nameGO, attribute);
    if (scene == scenes::kArena)
        return ElementScan::LastMatch("XML_Store/XML_enemy/ArenaScene/" + arena, "enemy", "name", nameGO, attribute);
    // Two steps: the object name gives a stored ship id, and the id gives the ship record. The
    // battle and arena arguments play no part here.
    if (scene == scenes::kCorsair) {
        const int32_t id = engine::PersistentStore::GetInt(keys::EnemyShipId(nameGO));
        if (auto ship = shiptable::ById(id)) return ship->Text(attribute);
        return std::nullopt;
    }
    return std::nullopt;
}
