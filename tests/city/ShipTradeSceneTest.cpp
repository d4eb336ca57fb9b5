/*
 * Trades ships through the shipyard and fleet panels of the strategic map and checks the purse and
 * the ship slots in the store. One test plays the trade through and looks at the panels as well.
 * The other replays it from the same seeded file, killed at each write point in turn, and reads
 * what is left on disk.
 */
#include <gtest/gtest.h>

#include "engine/testing/GameHarness.h"
#include "tests/city/PanelsFixture.h"
#include "tests/engine/ForkedRun.h"
#include "tests/support/HarnessFixture.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <set>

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
    ASSERT_TRUE(h.Click(paneltest::Yes(paneltest::kYardConfirm)));
    ASSERT_TRUE(h.Click("CanvasShipyard/Panel/Panel/CanvasMsg/Panel/btnCloseMsg"));
    ASSERT_TRUE(h.Click("CanvasShipyard/Panel/Panel/btnClose"));

    const std::string list = "CanvasPlayerData/Panel/Panel/ScrollView/Content";
    ASSERT_TRUE(h.Click(paneltest::kOpenFleet));
    EXPECT_EQ(Items(h, list), (std::vector<std::string>{"ItemPlayerData1", "ItemPlayerData2"}));
    EXPECT_EQ(h.Text(list + "/ItemPlayerData2/txtType"), "Bireme");
    EXPECT_EQ(h.Text(paneltest::kSilver), "700");

    // The Bireme is chosen before the starting boat is sold, so the selection is on slot 2 when
    // slot 1 empties.
    ASSERT_TRUE(h.Click(list + "/ItemPlayerData2/btnSelect"));
    ASSERT_TRUE(h.Click(list + "/ItemPlayerData1/btnSell"));
    ASSERT_TRUE(h.Click(paneltest::Yes(paneltest::kFleetConfirm)));
    h.Step(1);

    // Selling empties the slot without moving the others up: the Bireme stays in slot 2 and
    // prefab_id still points to it.
    EXPECT_EQ(PersistentStore::GetString("prefab1"), "");
    EXPECT_EQ(PersistentStore::GetString("prefab2"), "goEgyptBireme1");
    EXPECT_EQ(PersistentStore::GetString("prefab3"), "");
    EXPECT_EQ(PersistentStore::GetInt("prefab_id"), 2);
    // The Bireme costs 1800 silver and 3 gold, and the boat sells for 150: 2500 - 1800 + 150 =
    // 850.
    EXPECT_EQ(PersistentStore::GetInt("silver"), 2500 - 1800 + 150);
    EXPECT_EQ(PersistentStore::GetInt("gold"), 5 - 3);
    EXPECT_EQ(Items(h, list), (std::vector<std::string>{"ItemPlayerData2"}));
    EXPECT_EQ(h.Text(paneltest::kSilver), "850");
    EXPECT_EQ(h.Text(paneltest::kGold), "2");
}

// A kill at any write of a purchase or a sale leaves the purse and the slots of
// before or after that trade, never coins paid without a ship or a ship sold
// without its price.
TEST(ShipTradeSceneTest, AKillDuringATradeNeverTearsPurseAndSlots) {
    const testsupport::TempDir temp("galleys_trade");
    const std::string dir = temp.str();
    const std::string store = dir + "/prefs.sqlite";
    // Starts each run from a new file, so nothing a killed run left behind carries over. The store
    // is closed again because the harness in play opens the same file itself.
    auto seed = [&] {
        std::filesystem::remove(store);
        PersistentStore::Open(store);
        testsupport::PlayedStore();
        PersistentStore::SetInt("silver", 2500);
        PersistentStore::SetInt("gold", 5);
        PersistentStore::Close();
    };
    // Reads the file afresh and puts the purse and the first two slots into one string, such as
    // "2500/5 goEgyptBoat1,", so they are judged together.
    auto state = [&] {
        PersistentStore::Open(store);
        std::string s = std::to_string(PersistentStore::GetInt("silver")) + "/" +
                        std::to_string(PersistentStore::GetInt("gold")) + " " + PersistentStore::GetString("prefab1") +
                        "," + PersistentStore::GetString("prefab2");
        PersistentStore::Close();
        return s;
    };
    // The results of the clicks are not checked here; the expected end state of the full run below
    // shows that they all worked.
    auto play = [&] {
        GameHarness h(testsupport::Options().Store(store));
        h.LoadScene("1_StrategicMap");
        h.Step(3);
        h.Click(paneltest::kOpenShipyard);
        h.Click("CanvasShipyard/Panel/Panel/ScrollView/ViewPort/Content/ItemShip4/btn");
        h.Click("CanvasShipyard/Panel/Panel/Detail/btnBuy");
        h.Click(paneltest::Yes(paneltest::kYardConfirm));
        h.Click("CanvasShipyard/Panel/Panel/CanvasMsg/Panel/btnCloseMsg");
        h.Click("CanvasShipyard/Panel/Panel/btnClose");
        h.Click(paneltest::kOpenFleet);
        h.Click("CanvasPlayerData/Panel/Panel/ScrollView/Content/ItemPlayerData1/btnSell");
        h.Click(paneltest::Yes(paneltest::kFleetConfirm));
        h.Step(1);
    };
    long points = 0;
    seed();
    // With 0 the run goes to its end and reports in points how many write points it passed.
    ASSERT_EQ(forked::Run(dir, 0, play, &points), forked::Ending::Finished);
    ASSERT_EQ(state(), "850/2 ,goEgyptBireme1");
    // The states before the purchase, between the two trades and after the sale. A torn purchase
    // would read "700/2 goEgyptBoat1," and is not among them.
    const std::set<std::string> whole = {"2500/5 goEgyptBoat1,", "700/2 goEgyptBoat1,goEgyptBireme1",
                                         "850/2 ,goEgyptBireme1"};
    // Write points are counted from 1, so the loop kills at every one the full run passed,
    // including those outside the trades.
    for (long n = 1; n <= points; ++n) {
        SCOPED_TRACE("killed at write point " + std::to_string(n));
        seed();
        EXPECT_EQ(forked::Run(dir, n, play), forked::Ending::Killed);
        EXPECT_TRUE(whole.count(state())) << state();
    }
}
