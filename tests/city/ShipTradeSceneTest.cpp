#include <gtest/gtest.h>

#include "engine/testing/GameHarness.h"
#include "tests/city/PanelsFixture.h"

using engine::PersistentStore;
using engine::testing::GameHarness;
using paneltest::Items;

// A player's first trade on the game's own strategic map: buy a Bireme at the
// shipyard, sail with it, sell the starting boat.
TEST(ShipTradeSceneTest, BuySelectAndSellFromAFreshStoreOnTheMap) {
    GameHarness h;
    h.LoadScene("1_StrategicMap");
    h.Step(10);  // a fresh store: first start, language, the one reload
    ASSERT_EQ(h.SceneName(), "1_StrategicMap");
    ASSERT_EQ(PersistentStore::GetString("prefab1"), "goEgyptBoat1");
    PersistentStore::SetInt("silver", 2500);
    PersistentStore::SetInt("gold", 5);

    ASSERT_TRUE(h.Click(paneltest::kOpenShipyard));
    ASSERT_TRUE(h.Click("CanvasShipyard/Panel/Panel/ScrollView/ViewPort/Content/ItemShip4/btn"));
    ASSERT_TRUE(h.Click("CanvasShipyard/Panel/Panel/Detail/btnBuy"));
    ASSERT_TRUE(h.Click("CanvasShipyard/Panel/Panel/CanvasMsg/Panel/btnCloseMsg"));
    ASSERT_TRUE(h.Click("CanvasShipyard/Panel/Panel/btnClose"));

    const std::string list = "CanvasPlayerData/Panel/Panel/ScrollView/Content";
    ASSERT_TRUE(h.Click(paneltest::kOpenFleet));
    EXPECT_EQ(Items(h, list), (std::vector<std::string>{"ItemPlayerData1", "ItemPlayerData2"}));
    EXPECT_EQ(h.Text(list + "/ItemPlayerData2/txtType"), "Bireme");
    EXPECT_EQ(h.Text(paneltest::kSilver), "700");

    ASSERT_TRUE(h.Click(list + "/ItemPlayerData2/btnSelect"));
    ASSERT_TRUE(h.Click(list + "/ItemPlayerData1/btnSell"));
    h.Step(1);

    EXPECT_EQ(PersistentStore::GetString("prefab1"), "");
    EXPECT_EQ(PersistentStore::GetString("prefab2"), "goEgyptBireme1");
    EXPECT_EQ(PersistentStore::GetString("prefab3"), "");
    EXPECT_EQ(PersistentStore::GetInt("prefab_id"), 2);
    EXPECT_EQ(PersistentStore::GetInt("silver"), 2500 - 1800 + 150);
    EXPECT_EQ(PersistentStore::GetInt("gold"), 5 - 3);
    EXPECT_EQ(Items(h, list), (std::vector<std::string>{"ItemPlayerData2"}));
    EXPECT_EQ(h.Text(paneltest::kSilver), "850");
    EXPECT_EQ(h.Text(paneltest::kGold), "2");
}
