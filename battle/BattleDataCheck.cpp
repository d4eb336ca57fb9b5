/*
 * Vets the data a battle will be set up from and gives the first broken rule as a sentence. Check
 * takes the player's ship first, then the weapon table, then the corsair positions or the scene's
 * layout. The helpers return nothing when a value passes and throw Unfair when it does not, so the
 * first failure skips all later steps. Check turns that, or an engine::DataError, into its return
 * text; an empty string means everything passed.
 */
#include "battle/BattleDataCheck.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "battle/SceneManager.h"
#include "battle/ShipWeapons.h"
#include "core/Names.h"
#include "core/ShipTable.h"
#include "core/StoreKeys.h"
#include "engine/Engine.h"

using engine::ElementScan;
using engine::PersistentStore;

namespace {

// The check's own failure: the first reason found ends it.
struct Unfair {
    std::string why;
};

std::string Quoted(const std::optional<std::string>& v) { return v ? engine::LogValue(*v) : "absent"; }

// Both bounds are allowed. Absent text and text that does not parse end up as the same empty
// optional, so both are refused like a value out of range.
void WholeInRange(const std::optional<std::string>& text, int lo, int hi, const std::string& what) {
    auto v = text ? ElementScan::ParseInt(*text) : std::nullopt;
    if (!v || *v < lo || *v > hi)
        throw Unfair{what + " is " + Quoted(text) + " (a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + " is needed)"};
}

void NumberInRange(const std::optional<std::string>& text, float lo, float hi, const std::string& what) {
    auto v = text ? ElementScan::ParseFloat(*text) : std::nullopt;
    // The finite test is needed beside the bounds: NaN compares false with both of them and would
    // otherwise pass.
    if (!v || !std::isfinite(*v) || *v < lo || *v > hi) {
        char range[64];
        std::snprintf(range, sizeof range, "a number from %g to %g is needed", lo, hi);
        throw Unfair{what + " is " + Quoted(text) + " (" + range + ")"};
    }
}

// needsSpeed is false where the table's speed is not asked for: layout enemies, whose own row
// carries one, and the player in the lane scene.
void CheckShip(const std::string& prefab, const std::string& who, bool needsSpeed) {
    auto ship = shiptable::ByTemplate(prefab);
    if (!ship) throw Unfair{who + "'s ship " + engine::LogValue(prefab) + " has no record in the ship table"};
    WholeInRange(ship->Attr("health"), 1, BattleDataCheck::kMaxHealth, who + "'s health");
    if (needsSpeed) NumberInRange(ship->Attr("speed"), 0.0f, BattleDataCheck::kMaxSpeed, who + "'s speed");
}

// A damage that is no number costs nothing at each hit, by the battle's own
// rule; one that is a number must take health away, and not too much at once.
void CheckWeapons() {
    ElementScan scan(ShipWeapons::kWeaponTable);
    while (scan.Next()) {
        if (scan.IsEnd() || scan.Name() != "bullet") continue;
        auto damage = scan.Attr("damage");
        // A damage of 0 or -5 parses and is refused; an absent one is passed over.
        if (damage && ElementScan::ParseInt(*damage))
            WholeInRange(damage, 1, BattleDataCheck::kMaxDamage, "weapon " + Quoted(scan.Attr("id")) + "'s damage");
    }
}

void CheckPositions(const ElementScan& scan, std::initializer_list<const char*> attrs, const std::string& who) {
    for (const char* a : attrs)
        NumberInRange(scan.Attr(a), -BattleDataCheck::kMaxPosition, BattleDataCheck::kMaxPosition,
                      who + "'s " + a);
}

// An empty result, whether from an id outside 1 to 3 or an empty stored slot, makes Check skip the
// player's ship.
std::string Slot() {
    switch (PersistentStore::GetInt(keys::kPrefabId)) {
        case 1: return PersistentStore::GetString(keys::kPrefab1);
        case 2: return PersistentStore::GetString(keys::kPrefab2);
        case 3: return PersistentStore::GetString(keys::kPrefab3);
        default: return "";  // the set-up's own choice, by its rules
    }
}

void CheckLayout(const std::string& scene) {
    const bool lane = scene == scenes::kLane;
    const std::string layout = lane ? SceneManager::kBattleLayouts + PersistentStore::GetString(keys::kBattleScene)
                                    : SceneManager::kArenaLayouts + PersistentStore::GetString(keys::kArenaScene);
    // The size is tested before the scan opens the layout. If it cannot be read, this test is
    // passed over and the scan goes ahead.
    if (auto file = engine::Resources::Find(layout, ".xml")) {
        std::error_code error;
        const uintmax_t bytes = std::filesystem::file_size(*file, error);
        if (!error && bytes > BattleDataCheck::kMaxLayoutBytes)
            throw Unfair{"the layout " + engine::LogValue(layout) + " has " + std::to_string(bytes) +
                         " bytes (at most " + std::to_string(BattleDataCheck::kMaxLayoutBytes) + ")"};
    }
    ElementScan scan(layout);
    int enemies = 0;
    bool rotation = false;
    while (scan.Next()) {
        if (scan.IsEnd()) continue;
        if (lane && scan.Name() == "rotation") {
            WholeInRange(scan.Attr("rotY"), -3600, 3600, "the layout's rotY");
            rotation = true;
        }
        // The count rises only on enemy elements, because the name is compared first. With a limit
        // of 100, the 101st enemy is counted but its values are not checked.
        if (scan.Name() != "enemy" || ++enemies > BattleDataCheck::kMaxEnemies) continue;
        const std::string who = "enemy " + Quoted(scan.Attr("name"));
        CheckShip(scan.Attr("prefab").value_or(""), who, false);
        if (lane) CheckPositions(scan, {"pos1X", "pos1Y", "pos1Z", "pos2X", "pos2Y", "pos2Z"}, who);
        else CheckPositions(scan, {"posX", "posY", "posZ"}, who);
        // Lane enemies may have a negative speed, down to -kMaxSpeed; in the other layouts the
        // lowest is 0.
        NumberInRange(scan.Attr("speed"), lane ? -BattleDataCheck::kMaxSpeed : 0.0f, BattleDataCheck::kMaxSpeed,
                      who + "'s speed");
    }
    // Known only after the whole scan, since the elements may come in any order.
    if (lane && !rotation) throw Unfair{"the layout " + engine::LogValue(layout) + " has no rotation"};
    if (enemies == 0) throw Unfair{"the layout " + engine::LogValue(layout) + " has no enemy"};
}

void CheckCorsairs(const std::vector<std::string>& ships) {
    // Any ship of ids 0 to 12 may be drawn.
    for (const std::string& prefab : ships) {
        auto text = shiptable::ByTemplate(prefab)->Attr("id");
        auto id = text ? ElementScan::ParseInt(*text) : std::nullopt;
        // Ships with another id, or none that parses, cannot be drawn, so their records do not
        // block the battle.
        if (id && *id >= 0 && *id <= 12) CheckShip(prefab, "corsair ship " + *text, true);
    }
    std::set<std::string> named;
    ElementScan scan("XML_Store/XML_enemy/CorsairScene/enemy_position1");
    while (scan.Next()) {
        if (scan.IsEnd() || scan.Name() != "enemy") continue;
        auto name = scan.Attr("name");
        if (!name) continue;
        // Every named row must have good positions, even one that will not sail at this level.
        CheckPositions(scan, {"posX", "posY", "posZ"}, "corsair " + engine::LogValue(*name));
        named.insert(*name);
    }
    const int32_t level = PersistentStore::GetInt(keys::kLevel);
    // Level 9 needs goEnemy1 alone, level 10 needs goEnemy1 to goEnemy3; a level below 0 or above
    // 99999 needs no names.
    const int sailing = level >= 0 && level <= 9 ? 1 : level >= 10 && level <= 99999 ? 3 : 0;
    for (int n = 1; n <= sailing; ++n)
        if (!named.count("goEnemy" + std::to_string(n)))
            throw Unfair{"the corsair positions lack goEnemy" + std::to_string(n)};
}

}  // namespace

std::string BattleDataCheck::Check(const std::string& scene) {
    try {
        const std::vector<std::string> ships = shiptable::Templates();
        if (ships.empty()) return "the ship table has no ship";
        const bool sails = scene != scenes::kLane;
        const std::string player = Slot();
        if (!player.empty()) CheckShip(player, "the player", sails);
        CheckWeapons();
        if (scene == scenes::kCorsair) CheckCorsairs(ships);
        else CheckLayout(scene);
    } catch (const Unfair& u) {
        return u.why;
    } catch (const engine::DataError& e) {
        return e.what();
    }
    return "";
}
