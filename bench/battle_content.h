#pragma once
// The game's content with every ship's health raised (nobody sinks, so a
// fight lasts the whole run) and arena layouts of 10, 30 and 100 enemies
// ("bench_arena_N"), in a scratch folder removed with the object. Shared by
// the benchmarks that time battles.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "engine/store/PersistentStore.h"
#include "engine/testing/GameHarness.h"

namespace bench {

namespace fs = std::filesystem;

// A player past the pirates tutorial: its panels would hold the fight.
inline void SkipTutorial() {
    for (const char* key : {"ipirates_tutorial0", "ipirates_tutorial01", "ipirates_tutorial1", "ipirates_tutorial2"})
        engine::PersistentStore::SetInt(key, 1);
}

inline std::string ReadWholeFile(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct BattleContent {
    fs::path root;
    std::set<std::string> projectiles;  // template names of the weapons' projectiles
    BattleContent() {
        root = fs::temp_directory_path() / ("galleys-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::copy(engine::testing::GameHarness::GameContentRoot(), root, fs::copy_options::recursive);
        const fs::path ships = root / "XML_Store/XML_ship/health_ship.xml";
        const std::string table = std::regex_replace(ReadWholeFile(ships), std::regex("health=\"[0-9]+\""),
                                                     "health=\"1000000\"");
        std::ofstream(ships) << table;
        const std::string weapons = ReadWholeFile(root / "XML_Store/XML_weapon/weapon.xml");
        const std::regex path("path=\"[^\"]*/([^\"/]+)\"");
        for (auto it = std::sregex_iterator(weapons.begin(), weapons.end(), path); it != std::sregex_iterator(); ++it)
            projectiles.insert((*it)[1].str() + "(Clone)");
        for (int count : {10, 30, 100}) {
            // The three ships of mission 10, repeated in rows ahead of the player.
            static const char* kPrefab[] = {"goPirateShallop1", "goEgyptShallop1", "goEgyptCataphract1"};
            static const char* kWeapon[] = {"1", "1", "2"};
            std::ostringstream x;
            x << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<battle>\n";
            for (int i = 0; i < count; ++i)
                x << "  <enemy id=\"" << i + 1 << "\" name=\"goEnemy" << i + 1 << "\" prefab=\"" << kPrefab[i % 3]
                  << "\" weap_id=\"" << kWeapon[i % 3] << "\" weap_board=\"4\" posX=\"" << -90 + 20 * (i % 10)
                  << "\" posY=\"0\" posZ=\"" << 85 + 30 * (i / 10) << "\" speed=\"5.5\" />\n";
            x << "  <money silver=\"3600\" />\n  <score score=\"1440\" />\n</battle>\n";
            std::ofstream(root / ("XML_Store/XML_enemy/ArenaScene/bench_arena_" + std::to_string(count) + ".xml"))
                << x.str();
        }
        // The game's data lookups keep a file they read only once it has
        // settled (a second after its last change); installed content has.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    }
    ~BattleContent() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

}  // namespace bench
