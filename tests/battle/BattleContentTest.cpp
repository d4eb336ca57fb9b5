// The battle's data files and the templates and resources they name.
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "audio/EffectSound.h"
#include "battle/BattleDataCheck.h"
#include "battle/ShipClass.h"
#include "engine/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/PersistentStore.h"
#include "engine/testing/GameHarness.h"

using engine::ElementScan;
using engine::Resources;

namespace {

// Each test builds a fresh fixture, so the constructor points Resources at the game's real content
// before any test body runs. The tests read the XML tables through Records and the JSON templates
// through Child, then follow names from one table to the next, down to the template or sound file
// they end at.
struct BattleContentTest : ::testing::Test {
    BattleContentTest() { Resources::SetContentRoot(engine::testing::GameHarness::GameContentRoot()); }

    // Gives one map per element of the wanted name, in the order the scan meets them. Every
    // requested attribute gets a key, and a missing one holds "<absent>", so it shows up in
    // failure output and is not mistaken for an empty value. No match gives an empty vector, so
    // callers that need at least one record check for that themselves.
    static std::vector<std::map<std::string, std::string>> Records(const std::string& file, const std::string& element,
                                                                    const std::vector<std::string>& attrs) {
        std::vector<std::map<std::string, std::string>> out;
        ElementScan scan(file);
        while (scan.Next()) {
            // The scan also stops at end tags; skipping them keeps an element from being recorded
            // twice.
            if (scan.IsEnd() || scan.Name() != element) continue;
            std::map<std::string, std::string> r;
            for (const auto& a : attrs) r[a] = scan.Attr(a).value_or("<absent>");
            out.push_back(r);
        }
        return out;
    }
    static bool Template(const std::string& path) { return Resources::Find(path, ".prefab.json").has_value(); }
    // Searches direct children only and returns the first of that name, or null. The pointer
    // refers into the entry passed in, so it is valid only as long as that JSON is; deeper nodes
    // are reached by nesting calls.
    static const nlohmann::json* Child(const nlohmann::json& entry, const std::string& name) {
        if (!entry.contains("children")) return nullptr;
        for (const auto& c : entry["children"])
            if (c.value("name", "") == name) return &c;
        return nullptr;
    }
};

}  // namespace

TEST_F(BattleContentTest, ShipTableHasEveryCorsairIdAndEveryClassWithATemplate) {
    std::set<std::string> ids, prefabs;
    for (auto& r : Records("XML_Store/XML_ship/health_ship", "ship",
                           {"id", "prefab", "health", "speed", "weap_id", "weap_board", "shipyard", "path_ico"})) {
        SCOPED_TRACE(r["prefab"]);
        ids.insert(r["id"]);
        prefabs.insert(r["prefab"]);
        EXPECT_TRUE(Template("BattleScene/Prefab_ship/" + r["prefab"]));
        EXPECT_TRUE(ElementScan::ParseInt(r["health"]));
        EXPECT_TRUE(ElementScan::ParseFloat(r["speed"]));
        // Text that does not parse becomes 99, which is above the limit of 10, so a bad or missing
        // value fails the check instead of slipping through.
        EXPECT_LE(ElementScan::ParseInt(r["weap_board"]).value_or(99), 10);
        // Follows the ship's weap_id into the weapon table: some bullet must have that id and
        // carry a path.
        EXPECT_TRUE(ElementScan::LastMatch("XML_Store/XML_weapon/weapon", "bullet", "id", r["weap_id"], "path"));
    }
    for (int id = 0; id <= 12; ++id) EXPECT_TRUE(ids.count(std::to_string(id))) << id;
    for (const char* p : {"goEgyptBoat1", "goEgyptLightBoat1", "goEgyptHeavyBoat1", "goEgyptBireme1", "goEgyptBireme2",
                          "goPirateHeavyBoat1", "goEgyptCataphract1", "goEgyptMyoparone1", "goEgyptMyoparone2",
                          "goEgyptShallop1", "goEgyptTriera1", "goPirateShallop1", "goEgyptHeavyShallop1",
                          "goEgyptTetrera1", "goPirateHeavyShallop1", "goEgyptPentera1", "goEgyptMerchant1"})
        EXPECT_TRUE(prefabs.count(p)) << p;
}

TEST_F(BattleContentTest, ShipTemplatesCarryTheChildrenOfTheirClass) {
    for (auto& r : Records("XML_Store/XML_ship/health_ship", "ship", {"prefab"})) {
        const std::string name = r["prefab"];
        SCOPED_TRACE(name);
        const nlohmann::json* t = engine::SceneLoader::LoadTemplateJson("BattleScene/Prefab_ship/" + name);
        // Everything below dereferences the template, so a missing one ends the whole test here
        // and later ships are not looked at.
        ASSERT_TRUE(t);
        std::set<std::string> types;
        for (const auto& c : (*t)["components"]) types.insert(c["type"].get<std::string>());
        for (const char* type : {"Rigidbody", "BoxCollider", "HealthBar1", "PlayerMove", "PatrolMove"})
            EXPECT_TRUE(types.count(type)) << type;
        const nlohmann::json* shot = Child(*t, "ShotButton1");
        ASSERT_TRUE(shot);
        // The order matters: the inner lookup dereferences goHealthBar, and && reaches it only
        // once that child is known to exist.
        ASSERT_TRUE(Child(*t, "goHealthBar") && Child(*Child(*t, "goHealthBar"), "RedBar_0"));
        EXPECT_TRUE(Child(*t, "goAim"));
        const int bow = ShipClass::BowWeapons(name), side = ShipClass::SideWeapons(name);
        int weapons = 0;
        for (const auto& c : (*shot)["children"]) {
            ++weapons;
            EXPECT_TRUE(Child(c, "goFirePoint1")) << c["name"];
        }
        // SideWeapons counts one side, so it is doubled. A class with 1 bow weapon and 3 per side
        // needs exactly 1 + 2 * 3 = 7 children under ShotButton1; an extra child fails as surely
        // as a missing one.
        EXPECT_EQ(weapons, bow + 2 * side);
        if (bow > 0) {
            EXPECT_TRUE(Child(*Child(*shot, "goShoot1"), "CinemaCamera"));
        }
        if (side > 0) {
            EXPECT_TRUE(Child(*Child(*shot, "goLSShoot1"), "goFireDirect"));
            // The right-hand name is built from the side count, so with 3 per side goRSShoot3 must
            // exist, which ties the numbering in the template to the class.
            EXPECT_TRUE(Child(*Child(*shot, "goRSShoot" + std::to_string(side)), "goFirePoint1"));
        }
    }
}

TEST_F(BattleContentTest, WeaponsEffectsAndSkiesResolve) {
    std::set<std::string> ids;
    for (auto& r : Records("XML_Store/XML_weapon/weapon", "bullet",
                           {"id", "path", "sphere", "explosion", "water_splash", "damage", "ico"})) {
        SCOPED_TRACE(r["id"]);
        ids.insert(r["id"]);
        const nlohmann::json* t = engine::SceneLoader::LoadTemplateJson(r["path"]);
        ASSERT_TRUE(t);
        // The sphere attribute names a direct child of the projectile template loaded from path.
        EXPECT_TRUE(Child(*t, r["sphere"]));
        EXPECT_TRUE(Template(r["explosion"]));
        EXPECT_TRUE(Template(r["water_splash"]));
        EXPECT_TRUE(ElementScan::ParseInt(r["damage"]));
    }
    for (const char* id : {"0", "1", "2", "3", "4"}) EXPECT_TRUE(ids.count(id)) << id;
    // An effect is a hit effect, a shot leaving (its projectile template) or a
    // sound of its own; each has a sound file.
    const std::set<std::string> soundOnly = {"HitWood", "ShipSinking", "Click"};
    for (auto& r : Records("XML_Store/XML_effects/battle_effects", "effect", {"name", "sound"})) {
        EXPECT_TRUE(Template("BattleScene/Prefab_effects/" + r["name"]) || Template("BattleScene/Prefab_bullet/" + r["name"]) ||
                    soundOnly.count(r["name"]))
            << r["name"];
        // The file name comes from EffectSound::SoundFor, not from the record's own sound
        // attribute, so the lookup is tested along with the table. An empty answer fails before a
        // path is built from it.
        const std::string file = EffectSound::SoundFor(r["name"]);
        EXPECT_TRUE(!file.empty() && Resources::Find("sound/Effects/" + file, ".ogg")) << r["name"];
    }
    // Filled completely before the cities are read, since each city's gomap must be found among
    // the skybox entries.
    std::set<std::string> skies;
    for (auto& r : Records("XML_Store/XML_skybox/skyboxlist", "skybox", {"gomap", "material"})) {
        skies.insert(r["gomap"]);
        EXPECT_TRUE(Resources::Find("BattleScene/Skybox/Materials/" + r["material"], ".mat.json")) << r["material"];
    }
    for (auto& r : Records("XML_Store/XML_city/citylist", "city", {"gomap"})) EXPECT_TRUE(skies.count(r["gomap"])) << r["gomap"];
}

// The three name sets are collected first; the city files are then checked against them, enemies
// against battles, targets against arenas and corsairs against the corsair list.
TEST_F(BattleContentTest, EveryCityEnemyTargetAndCorsairHasItsBattle) {
    std::set<std::string> battles, arenas, corsairs;
    for (auto& r : Records("XML_Store/XML_enemy/BattleScene/battlelist", "battle", {"name", "xmlfile"})) {
        battles.insert(r["name"]);
        SCOPED_TRACE(r["xmlfile"]);
        auto layout = Records("XML_Store/XML_enemy/BattleScene/" + r["xmlfile"], "enemy", {"name", "prefab", "pos1X", "speed"});
        EXPECT_FALSE(layout.empty());
        auto rotation = Records("XML_Store/XML_enemy/BattleScene/" + r["xmlfile"], "rotation", {"rotY"});
        // Must stop the test when empty, because back() on an empty vector is undefined. When a
        // layout has several rotation elements, only the last is checked.
        ASSERT_FALSE(rotation.empty());
        EXPECT_TRUE(ElementScan::ParseInt(rotation.back()["rotY"]));
        for (auto& e : layout) EXPECT_TRUE(Template("BattleScene/Prefab_ship/" + e["prefab"])) << e["prefab"];
    }
    for (auto& r : Records("XML_Store/XML_enemy/ArenaScene/arenalist", "battle", {"name", "xmlfile"})) {
        arenas.insert(r["name"]);
        SCOPED_TRACE(r["xmlfile"]);
        auto layout = Records("XML_Store/XML_enemy/ArenaScene/" + r["xmlfile"], "enemy", {"prefab", "posX", "speed"});
        EXPECT_FALSE(layout.empty());
        for (auto& e : layout) EXPECT_TRUE(Template("BattleScene/Prefab_ship/" + e["prefab"])) << e["prefab"];
    }
    for (auto& r : Records("XML_Store/XML_enemy/CorsairScene/corsairlist", "corsair", {"name"})) corsairs.insert(r["name"]);
    // Two steps: the city list gives a file per city, and that file holds the names to look up.
    for (auto& city : Records("XML_Store/XML_city/citylist", "city", {"xmlfile"})) {
        const std::string file = "XML_Store/XML_city/" + city["xmlfile"];
        for (auto& e : Records(file, "enemy", {"name"})) EXPECT_TRUE(battles.count(e["name"])) << e["name"];
        for (auto& e : Records(file, "target", {"name"})) EXPECT_TRUE(arenas.count(e["name"])) << e["name"];
        for (auto& e : Records(file, "corsair", {"name"})) EXPECT_TRUE(corsairs.count(e["name"])) << e["name"];
    }
    EXPECT_TRUE(Resources::Find("XML_Store/XML_enemy/BattleScene/scen_position3v2", ".xml"));
    EXPECT_TRUE(Resources::Find("XML_Store/XML_enemy/ArenaScene/arena_scene1v1", ".xml"));
    for (const char* name : {"goEnemy1", "goEnemy2", "goEnemy3"})
        EXPECT_TRUE(ElementScan::LastMatch("XML_Store/XML_enemy/CorsairScene/enemy_position1", "enemy", "name", name, "posX"))
            << name;
}

// Every battle of the game passes the fair-fight check, whichever ship of the
// shipyard the player sails into it.
TEST_F(BattleContentTest, EveryBattleOfTheGameIsFairForEveryShip) {
    // The in-memory store has to be open before the first key is set. Check receives only a scene
    // name, so the ship, level and chosen battle are handed over through these keys.
    engine::PersistentStore::OpenInMemory();
    engine::PersistentStore::SetInt("prefab_id", 1);
    engine::PersistentStore::SetInt("level", 12);
    for (const auto& ship : Records("XML_Store/XML_ship/health_ship", "ship", {"prefab"})) {
        // The records are const in these loops, so at() is used; a map's operator[] could insert
        // and is not available on a const map.
        engine::PersistentStore::SetString("prefab1", ship.at("prefab"));
        for (const auto& lane : Records("XML_Store/XML_enemy/BattleScene/battlelist", "battle", {"xmlfile"})) {
            engine::PersistentStore::SetString("battle_scene", lane.at("xmlfile"));
            // An empty string means no complaint; otherwise the returned text appears in the
            // failure message beside the layout's name.
            EXPECT_EQ(BattleDataCheck::Check("3_BattleScene"), "") << lane.at("xmlfile");
        }
        for (const auto& arena : Records("XML_Store/XML_enemy/ArenaScene/arenalist", "battle", {"xmlfile"})) {
            engine::PersistentStore::SetString("arena_scene", arena.at("xmlfile"));
            EXPECT_EQ(BattleDataCheck::Check("4_ArenaScene"), "") << arena.at("xmlfile");
        }
        // No layout key is set for this scene, so it runs once per ship. With 3 ships, 4 battles
        // and 2 arenas, the test makes 3 * (4 + 2 + 1) = 21 checks.
        EXPECT_EQ(BattleDataCheck::Check("5_CorsairScene"), "") << ship.at("prefab");
    }
}
