// Battle data that cannot make a fair fight: the set-up refuses it with one
// log line and the player is back in the city, paid nothing and missing
// nothing. Each case runs in a child process, which reports what it cost.
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <sstream>

#include <gtest/gtest.h>

#include "battle/BattleDataCheck.h"
#include "tests/battle/BattleTestKit.h"
#include "tests/support/Footprint.h"
#include "tests/support/HarnessFixture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::PersistentStore;

namespace {

// Ends in a slash and is relative to the content root, so Fill can join it to the root and then to
// a layout's file name.
constexpr const char* kLanes = "XML_Store/XML_enemy/BattleScene/";

// The numbers are passed as text, so a case can put "3e38" or "1e38" into the file exactly as
// spelled. The defaults give an ordinary start point and patrol speed, and a case changes just the
// value it is about.
std::string LaneEnemy(const std::string& name, const std::string& prefab, const std::string& pos1X = "-40",
                      const std::string& speed = "0.2") {
    return "<enemy id=\"1\" name=\"" + name + "\" prefab=\"" + prefab + "\" weap_id=\"1\" weap_board=\"3\" pos1X=\"" +
           pos1X + "\" pos1Y=\"0\" pos1Z=\"60\" pos2X=\"40\" pos2Y=\"0\" pos2Z=\"60\" speed=\"" + speed + "\" />";
}

// Wraps the enemy entries, one or thousands, in a frame that is the same for each layout, so a
// refusal can be put down to the enemies alone.
std::string Lane(const std::string& enemies) {
    return "<?xml version=\"1.0\"?>\n<battle><rotation rotY=\"0\" />" + enemies +
           "<money silver=\"100\" /><score score=\"10\" /></battle>\n";
}

// Takes health as a whole attribute, not just its value: an empty string leaves the attribute out
// of the row, which is a different case from one that is present with a bad value.
std::string Ship(const std::string& prefab, const std::string& health, const std::string& speed = "5") {
    return "  <ship id=\"40\" prefab=\"" + prefab + "\" type=\"Boat\" " + health + " speed=\"" + speed +
           "\" weap_id=\"1\" weap_board=\"3\" ballista=\"0\" catapult=\"0\" scorpio=\"1\" silver=\"500\" gold=\"0\" "
           "shipyard=\"false\" path_ico=\"\" />\n";
}

// Works on a copy of the content, so the damage stays in the test's folder. The copy has to come
// first, because the ship table read next is the copied one.
void Fill(const fs::path& root) {
    fs::copy(battletest::ContentRoot(), root, fs::copy_options::recursive);
    const fs::path table = root / "XML_Store/XML_ship/health_ship.xml";
    std::string ships = testsupport::ReadFile(table);
    // The 8 is the length of the closing tag, which is put back after the new rows so the table
    // stays well formed. 4294967360 is 2^32 + 64: cut down to 32 bits it would pass as an ordinary
    // health of 64, so that row shows whether the whole number is judged.
    ships.replace(ships.rfind("</ships>"), 8,
                  Ship("h_nan", "health=\"NaN\"") + Ship("h_frac", "health=\"70.5\"") +
                      Ship("h_huge", "health=\"4294967360\"") + Ship("h_missing", "") + Ship("h_zero", "health=\"0\"") +
                      Ship("h_neg", "health=\"-5\"") + Ship("s_fast", "health=\"100\"", "1e38") + "</ships>");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before anything reads the table again.
    std::ofstream(table) << ships;
    // Each bad ship gets a layout named after it, for example u_h_nan.xml. The s_fast row gets
    // none, because it is sailed by the player and reaches the battle through Play's prefab
    // argument.
    for (const char* prefab : {"h_nan", "h_frac", "h_huge", "h_missing", "h_zero", "h_neg"})
        testsupport::WriteFile(root / kLanes / (std::string("u_") + prefab + ".xml"),
                               Lane(LaneEnemy("goBad", prefab)));
    // Both 1e38 here and 3e38 below fit into a float, whose largest value is about 3.4e38. A test
    // for infinity or NaN would let them pass, so these layouts need a real limit on the range.
    testsupport::WriteFile(root / kLanes / "u_speed.xml", Lane(LaneEnemy("goBad", "goEgyptBoat1", "-40", "1e38")));
    testsupport::WriteFile(root / kLanes / "u_pos.xml", Lane(LaneEnemy("goBad", "goEgyptBoat1", "3e38")));
    testsupport::WriteFile(root / kLanes / "u_fair.xml", Lane(LaneEnemy("goFair", "goEgyptBoat1")));
    std::string many;
    // An entry is about 160 bytes, so these 300 make a file of some 48 KB, while the 10,000 below
    // come to about 1.6 MB. The first runs into the limit on enemies, the second into the limit on
    // file size.
    for (int i = 0; i < 300; ++i) many += LaneEnemy("goMany" + std::to_string(i), "goEgyptBoat1");
    testsupport::WriteFile(root / kLanes / "u_many.xml", Lane(many));
    std::string huge;
    for (int i = 0; i < 10000; ++i) huge += LaneEnemy("goMany" + std::to_string(i), "goEgyptBoat1");
    testsupport::WriteFile(root / kLanes / "u_huge.xml", Lane(huge));
}

const std::string& Root() {
    // A function-local static, so Fill runs on the first call and later calls return the same
    // folder. The tests share it, and whoever changes a file in it must put the file back.
    static const testsupport::ProgramFolder root("galleys-unfair", Fill);
    return root.str();
}

// Plays into the battle and a few frames on; logs where the player ended up
// and what the purse and the last outcome hold.
void Play(const std::string& scene, const std::string& layout, const std::string& prefab = "goEgyptBoat1") {
    // The harness comes first, then the played store, then this battle's own values, and the scene
    // last, so that the scene starts with everything already in the store.
    engine::testing::GameHarness h(testsupport::Options::Root(Root()));
    battletest::PlayedStore(prefab);
    PersistentStore::SetInt("silver", 700);
    PersistentStore::SetString("enemyGO", "goCityEnemy");
    // The two scenes read their layout's name from different keys, so the key follows the scene.
    PersistentStore::SetString(scene == "3_BattleScene" ? "battle_scene" : "arena_scene", layout);
    h.LoadScene(scene);
    h.Step(3);
    std::ostringstream out;
    // The line is how the child's result gets back to the test, which searches the log for it. Its
    // wording and order must stay in step with kBackUnpaid and with the text expected for the
    // capped layout.
    out << "ended in " << h.SceneName() << ", silver " << PersistentStore::GetInt("silver") << ", add_silver "
        << PersistentStore::GetInt("add_silver") << ", result \"" << PersistentStore::GetString("resultBattle")
        << "\", mark \"" << PersistentStore::GetString("goCityEnemy") << "\", ships "
        << battletest::CountObjects("goMany") + battletest::CountObjects("goBad") +
               battletest::CountObjects("goPlayer");
    engine::Log::Info(out.str());
}

using testsupport::Count;

// Matches the line Play logs, character for character. The 700 is the silver Play put in the
// purse, so it shows that nothing was taken, and the empty mark shows that nothing was stored
// under the enemy's name.
const char* kBackUnpaid = "ended in 2_SceneCity, silver 700, add_silver 0, result \"\", mark \"\", ships 0";

}  // namespace

TEST(UnfairBattleData, EachCaseIsRefusedWithOneLineAndThePlayerIsBackInTheCityUnpaid) {
    struct Case {
        const char* name;
        const char* scene;
        const char* layout;
        const char* prefab;  // the player's ship
        // Part of the refusal line that names the value at fault, as it was spelled in the data.
        const char* logged;
    };
    // The bad value comes from the enemy in each row but the last, which sails a sound layout in
    // the arena with the player's own ship too fast.
    const Case cases[] = {
        {"health NaN", "3_BattleScene", "u_h_nan", "goEgyptBoat1", "enemy \"goBad\"'s health is \"NaN\""},
        {"health 70.5", "3_BattleScene", "u_h_frac", "goEgyptBoat1", "health is \"70.5\""},
        {"health past 32 bits", "3_BattleScene", "u_h_huge", "goEgyptBoat1", "health is \"4294967360\""},
        {"health missing", "3_BattleScene", "u_h_missing", "goEgyptBoat1", "health is absent"},
        {"health 0", "3_BattleScene", "u_h_zero", "goEgyptBoat1", "health is \"0\""},
        {"health -5", "3_BattleScene", "u_h_neg", "goEgyptBoat1", "health is \"-5\""},
        {"patrol speed 1e38", "3_BattleScene", "u_speed", "goEgyptBoat1", "enemy \"goBad\"'s speed is \"1e38\""},
        {"position 3e38", "3_BattleScene", "u_pos", "goEgyptBoat1", "enemy \"goBad\"'s pos1X is \"3e38\""},
        {"player speed 1e38", "4_ArenaScene", "test_arena", "s_fast", "the player's speed is \"1e38\""},
    };
    Root();  // made here, not in each child
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda runs in the child, so the store and scenes it changes are gone when it ends;
        // the log and the peak memory come back in f.
        testsupport::Footprint f = testsupport::Measure([&] { Play(c.scene, c.layout, c.prefab); });
        std::cout << testsupport::Describe(c.name, f).substr(0, 50) << c.logged << "\n";
        ASSERT_TRUE(f.finished);
        // This text is the beginning of the refusal line checked next. One match for each means
        // the refusal is the single line the set-up wrote, with no second complaint beside it.
        EXPECT_EQ(Count(f.log, "battle set-up"), 1) << f.log;
        EXPECT_EQ(Count(f.log, "battle set-up refused, back to the city: "), 1) << f.log;
        EXPECT_EQ(Count(f.log, c.logged), 1) << f.log;
        EXPECT_EQ(Count(f.log, kBackUnpaid), 1) << f.log;
        EXPECT_LT(f.peakMiB, 200.0);
    }
}

TEST(UnfairBattleData, ABrokenWeaponOrAMissingShipTableRefusesEveryBattle) {
    const fs::path weapons = fs::path(Root()) / "XML_Store/XML_weapon/weapon.xml";
    const fs::path ships = fs::path(Root()) / "XML_Store/XML_ship/health_ship.xml";
    // Both texts are read before any damage is done, since they are what the files are restored
    // from after each case.
    const std::string weaponText = testsupport::ReadFile(weapons), shipText = testsupport::ReadFile(ships);
    struct Case {
        const char* name;
        std::function<void()> damage;  // what is done to the content
        const char* logged;
    };
    std::string healing = weaponText;
    // Replaces the first damage value in the file. The 8 skips damage=" to the value's first
    // character, and the length is the distance to the closing quote: for damage="15" found at p,
    // the quote is at p + 10, so 10 - 8 = 2 characters go.
    healing.replace(healing.find("damage=\"") + 8, healing.find('"', healing.find("damage=\"") + 8) -
                                                       healing.find("damage=\"") - 8, "-13000");
    const Case cases[] = {
        {"damage -13000", [&] { std::ofstream(weapons) << healing; }, "'s damage is \"-13000\""},
        {"no ship table", [&] { fs::remove(ships); }, "missing data file \"XML_Store/XML_ship/health_ship\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Done in the parent before the child starts, so the child finds the content already
        // damaged.
        c.damage();
        testsupport::Footprint f = testsupport::Measure([&] { Play("3_BattleScene", "u_fair"); });
        // Restored before the first assertion, because ASSERT_TRUE leaves the test at once and
        // would otherwise hand the damaged folder to the tests that follow. Opening the stream
        // also creates the ship table anew after it was removed.
        std::ofstream(weapons) << weaponText;
        std::ofstream(ships) << shipText;
        std::cout << testsupport::Describe(c.name, f).substr(0, 50) << c.logged << "\n";
        ASSERT_TRUE(f.finished);
        EXPECT_EQ(Count(f.log, "battle set-up refused, back to the city: "), 1) << f.log;
        EXPECT_EQ(Count(f.log, c.logged), 1) << f.log;
        EXPECT_EQ(Count(f.log, kBackUnpaid), 1) << f.log;
    }
    // The same battle with the content whole is fought.
    testsupport::Footprint fair = testsupport::Measure([&] { Play("3_BattleScene", "u_fair"); });
    // Not one set-up line, and still in the battle: the refusals above came from the damage and
    // not from u_fair itself, and the restored files are good.
    EXPECT_EQ(Count(fair.log, "battle set-up"), 0) << fair.log;
    EXPECT_EQ(Count(fair.log, "ended in 3_BattleScene"), 1) << fair.log;
}

TEST(UnfairBattleData, ALayoutOfTooManyEnemiesSailsTheFirstHundredWithOneLine) {
    Root();
    // 300 enemies, within the layout's size: the first hundred sail.
    testsupport::Footprint f = testsupport::Measure([&] { Play("3_BattleScene", "u_many"); });
    std::cout << testsupport::Describe("300 enemies", f).substr(0, 50) << "\n";
    // Checked first, since the log of a child that did not finish may lack the lines looked for
    // below.
    ASSERT_TRUE(f.finished);
    EXPECT_EQ(Count(f.log, "has more than " + std::to_string(BattleDataCheck::kMaxEnemies) +
                               " enemies; the rest are left out"),
              1)
        << f.log;
    // The line about the enemies left out is thus the single one from the set-up, and no refusal
    // stands beside it.
    EXPECT_EQ(Count(f.log, "battle set-up"), 1) << f.log;
    // The first enemies up to the cap and the player, afloat in the battle.
    EXPECT_EQ(Count(f.log, "ended in 3_BattleScene, silver 700, add_silver 0, result \"\", mark \"\", ships " +
                               std::to_string(BattleDataCheck::kMaxEnemies + 1)),
              1)
        << f.log;
    EXPECT_LT(f.peakMiB, 200.0);

    // 10,000 enemies make a file far past any layout of the game: refused whole, at once.
    testsupport::Footprint huge = testsupport::Measure([&] { Play("3_BattleScene", "u_huge"); });
    std::cout << testsupport::Describe("10,000 enemies", huge).substr(0, 50) << "\n";
    ASSERT_TRUE(huge.finished);
    EXPECT_EQ(Count(huge.log, "battle set-up refused, back to the city: the layout"), 1) << huge.log;
    // The refusal has to state the limit itself, and taking it from the constant keeps the test
    // right when the limit changes.
    EXPECT_EQ(Count(huge.log, "(at most " + std::to_string(BattleDataCheck::kMaxLayoutBytes) + ")"), 1) << huge.log;
    EXPECT_EQ(Count(huge.log, kBackUnpaid), 1) << huge.log;
    EXPECT_LT(huge.peakMiB, 200.0);
}
