#include <gtest/gtest.h>

#include "core/ShipTable.h"
#include "engine/testing/GameHarness.h"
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
