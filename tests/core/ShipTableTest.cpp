/*
 * Looks up ship records by template and by id, first in the game's own content and then in a small
 * table written to a temporary folder. A harness stands before the first lookup in both tests, and
 * the second one gets the temporary folder as its root. The first test reads columns as text; the
 * second covers conversion to numbers, duplicate entries and the wording of errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ShipTable.h"
#include "engine/core/DataError.h"
#include "engine/testing/GameHarness.h"
#include "tests/support/TempDir.h"
#include "tests/support/HarnessFixture.h"

// A ship's record by id or template, as the battle and the shipyard read it:
// the entry's columns, "" for one it lacks, nothing for a ship the table lacks.
TEST(ShipTableTest, ARecordByIdOrTemplateReadsItsColumns) {
    engine::testing::GameHarness h{testsupport::Options()};
    auto boat = shiptable::ByTemplate("goEgyptBoat1");
    ASSERT_TRUE(boat);
    EXPECT_EQ(boat->Text("id"), "0");
    EXPECT_EQ(boat->Text("health"), "80");
    EXPECT_EQ(boat->Text("no_such_column"), "");
    auto byId = shiptable::ById(0);
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->Text("prefab"), "goEgyptBoat1");
    EXPECT_FALSE(shiptable::ById(9999));
    EXPECT_FALSE(shiptable::ByTemplate("goNoSuchShip"));
    EXPECT_FALSE(shiptable::ByTemplate(""));
}

// Numbers are read strictly from the entry that stands, and a bad one names the
// table's line, as the battle's set-up reports it.
TEST(ShipTableTest, StrictNumbersComeFromTheLastEntryAndABadOneNamesItsLine) {
    testsupport::ProgramFolder root("galleys-shiptable", [](const std::filesystem::path& p) {
        std::filesystem::create_directories(p / "XML_Store/XML_ship");
        std::ofstream(p / "XML_Store/XML_ship/health_ship.xml")
            << "<?xml version=\"1.0\"?>\n<ships>\n"
               "  <ship id=\"3\" prefab=\"goTwice\" speed=\"slow\" weap_board=\"x\" />\n"
               "  <ship id=\"3\" prefab=\"goTwice\" speed=\"6.5\" weap_board=\"4\" type=\"\" />\n"
               "  <ship id=\"5\" prefab=\"goBroken\" speed=\"fast\" />\n"
               "</ships>\n";
    });
    engine::testing::GameHarness h{testsupport::Options::Root(root.str())};
    auto twice = shiptable::ByTemplate("goTwice");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->Float("speed"), 6.5f);
    EXPECT_EQ(twice->Int("weap_board"), 4);
    EXPECT_EQ(shiptable::ById(3)->Int("weap_board"), 4);
    // Attr tells a column that is present but empty from one that is absent.
    EXPECT_EQ(twice->Attr("type"), std::optional<std::string>(""));
    EXPECT_EQ(twice->Attr("health"), std::nullopt);
    // goTwice is listed once despite its two entries, and goBroken comes first although it stands
    // last in the file.
    EXPECT_EQ(shiptable::Templates(), (std::vector<std::string>{"goBroken", "goTwice"}));

    auto broken = shiptable::ByTemplate("goBroken");
    ASSERT_TRUE(broken);
    struct Case {
        std::function<void()> read;
        const char* message;
    } cases[] = {
        {[&] { broken->Float("speed"); },
         "data file \"XML_Store/XML_ship/health_ship\" line 5, element \"ship\": attribute \"speed\" = \"fast\" is not "
         "a number"},
        {[&] { twice->Int("health"); },
         "data file \"XML_Store/XML_ship/health_ship\" line 4, element \"ship\": attribute \"health\" is absent (an "
         "integer expected)"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const engine::DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}
