// A disk that is full when the game starts, with a save on it: the player
// sees the save (never a new game), plays on, and what the run bought is in
// the file once space comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/GameHarness.h"
#include "tests/city/PanelsFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/HarnessFixture.h"
#include "tests/support/TempDir.h"

using engine::PersistentStore;
using engine::testing::GameHarness;
using paneltest::Items;

TEST(FullDiskTest, ASaveOnAFullDiskIsPlayedAndTheRunsPurchaseReachesTheFileWhenSpaceReturns) {
    const testsupport::TempDir temp("galleys_full");
    const std::string store = temp.str() + "/prefs.sqlite";
    PersistentStore::Open(store);
    testsupport::PlayedStore();
    PersistentStore::SetInt("silver", 2500);
    PersistentStore::SetInt("gold", 5);
    PersistentStore::SetInt("score", 1600);
    PersistentStore::SetInt("level", 3);
    PersistentStore::Close();

    testsupport::FullDisk disk;
    disk.SetFull(true);
    const std::string list = "CanvasPlayerData/Panel/Panel/ScrollView/Content";
    {
        engine::LogCapture log;
        GameHarness h(testsupport::Options().Store(store));
        h.LoadScene("1_StrategicMap");
        h.Step(3);
        EXPECT_EQ(log.Count("cannot be written now"), 1) << log.Joined();
        EXPECT_TRUE(log.Contains("playing from its contents")) << log.Joined();
        // The save, not a new game: its purse, level and fleet.
        ASSERT_EQ(h.SceneName(), "1_StrategicMap");
        EXPECT_EQ(h.Text(paneltest::kSilver), "2,500");
        EXPECT_EQ(h.Text("CanvasUI/ScrollViewUp/ContentCenter/p_score/t_level"), "3");
        ASSERT_TRUE(h.Click(paneltest::kOpenFleet));
        EXPECT_EQ(Items(h, list), (std::vector<std::string>{"ItemPlayerData1"}));
        ASSERT_TRUE(h.Click("CanvasPlayerData/Panel/Panel/btnClose"));

        // A purchase while nothing can be written: played, kept in memory.
        ASSERT_TRUE(h.Click(paneltest::kOpenShipyard));
        ASSERT_TRUE(h.Click("CanvasShipyard/Panel/Panel/ScrollView/ViewPort/Content/ItemShip4/btn"));
        ASSERT_TRUE(h.Click("CanvasShipyard/Panel/Panel/Detail/btnBuy"));
        ASSERT_TRUE(h.Click(paneltest::Yes(paneltest::kYardConfirm)));
        ASSERT_TRUE(h.Click("CanvasShipyard/Panel/Panel/CanvasMsg/Panel/btnCloseMsg"));
        ASSERT_TRUE(h.Click("CanvasShipyard/Panel/Panel/btnClose"));
        EXPECT_EQ(h.Text(paneltest::kSilver), "700");
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error, "store"), 1) << "said once: " << log.Joined();

        // Space comes back; the next write brings the whole file up to date.
        disk.SetFull(false);
        ASSERT_TRUE(h.Click(paneltest::kOpenFleet));
        ASSERT_TRUE(h.Click(list + "/ItemPlayerData2/btnSelect"));
        EXPECT_EQ(log.Count("can be written again; every value is saved"), 1) << log.Joined();
        EXPECT_FALSE(PersistentStore::IsReadOnly());
    }
    PersistentStore::Open(store);
    EXPECT_EQ(PersistentStore::GetInt("silver"), 700);
    EXPECT_EQ(PersistentStore::GetInt("gold"), 2);
    EXPECT_EQ(PersistentStore::GetInt("level"), 3);
    EXPECT_EQ(PersistentStore::GetString("prefab1"), "goEgyptBoat1");
    EXPECT_EQ(PersistentStore::GetString("prefab2"), "goEgyptBireme1");
    EXPECT_EQ(PersistentStore::GetInt("prefab_id"), 2);
    PersistentStore::Close();
}
