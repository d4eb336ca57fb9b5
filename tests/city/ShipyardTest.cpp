/*
 * Drives the shipyard panel through the game harness: clicks go in by object path, and results are
 * read back from the panel's texts and from PersistentStore. The store is the shared state:
 * ship_id holds the ship picked in the list, prefab1 to prefab3 the fleet slots, silver and gold
 * the purse. A test builds a Yard, then writes the purse and slots it needs, and then calls
 * Open(), because the panel picks its first ship and states from the store on opening. A purchase
 * must pass the confirm question before the store changes, and its outcome appears in a message
 * box.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tests/city/PanelsFixture.h"

using engine::PersistentStore;
using engine::testing::GameHarness;
using namespace paneltest;

namespace {

constexpr const char* kList = "CanvasShipyard/Panel/Panel/ScrollView/ViewPort/Content";
constexpr const char* kDetail = "CanvasShipyard/Panel/Panel/Detail";
constexpr const char* kMsgBox = "CanvasShipyard/Panel/Panel/CanvasMsg";
constexpr const char* kMsg = "CanvasShipyard/Panel/Panel/CanvasMsg/Panel/Image/Text";

// The constructor puts a played store in place, so tests set their own purse and slots after it.
// The root argument swaps the game content the panel reads.
struct Yard : testsupport::HarnessFixture {
    explicit Yard(const std::string& root = "panels") : HarnessFixture(Panels(root)) { PlayedStore(); }
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this method: the
    // calling test runs on to its own checks.
    void Open() {
        Enter("2_SceneCity", 2);
        ASSERT_TRUE(h.Click(kOpenShipyard));
    }
    // Buy, and agree when the shipyard asks.
    void Buy() {
        ASSERT_TRUE(h.Click(std::string(kDetail) + "/btnBuy"));
        // The question is answered only if it is up, so the same helper serves purchases that are
        // refused.
        if (testsupport::CanvasOn(h, kYardConfirm)) {
            ASSERT_TRUE(h.Click(Yes(kYardConfirm)));
        }
        h.Step(1);
    }
    // The frame is judged by whether img_select can be found under the item, not by a flag.
    bool Framed(int id) { return h.Find(std::string(kList) + "/ItemShip" + std::to_string(id) + "/img_select") != nullptr; }
    std::string State(int id) { return h.Text(std::string(kList) + "/ItemShip" + std::to_string(id) + "/p_state/t_state").value_or(""); }
    std::string Detail(const char* name) { return h.Text(name).value_or("<none>"); }
};

}  // namespace

TEST(ShipyardTest, ListsTheShipsForSaleAndOpensOnTheFirstNotOwned) {
    Yard y;
    // This purse yields each of the three states: ship 0 is owned, ship 2 is affordable, and ship
    // 3 is short by 400 silver and 1 gold, which puts its price at 1300 silver and 2 gold.
    PersistentStore::SetInt("silver", 900);
    PersistentStore::SetInt("gold", 1);
    y.Open();
    std::vector<std::string> items = Items(y.h, kList);
    // Thirteen items end at ItemShip13, not ItemShip12, so an item's place in the list is not its
    // ship id.
    ASSERT_EQ(items.size(), 13u);  // the Egyptian line; pirates and the merchantman are not for sale
    EXPECT_EQ(items.front(), "ItemShip0");
    EXPECT_EQ(items.back(), "ItemShip13");
    EXPECT_EQ(y.h.Find(std::string(kList) + "/ItemShip4/btn")->GetComponent<engine::Image>()->spritePath(),
              "Canvas/Sprites/Ships/goEgyptBireme1");
    EXPECT_EQ(y.h.Text(std::string(kList) + "/ItemShip4/t_id"), "4");
    // The boat is owned: the sheet opens on the light boat, framed, beside the boat's figures.
    EXPECT_EQ(y.Detail("g_type"), "Light boat");
    EXPECT_EQ(y.Detail("g_silver"), "500");
    EXPECT_EQ(PersistentStore::GetInt("ship_id"), 1);
    EXPECT_TRUE(y.Framed(1));
    EXPECT_FALSE(y.Framed(0));
    EXPECT_EQ(y.Detail("c_type"), "Boat");
    EXPECT_EQ(y.Detail("c_health"), "80");
    EXPECT_EQ(y.Detail("c_head"), "Yours");
    EXPECT_EQ(y.State(0), "In your fleet");
    EXPECT_EQ(y.State(2), "You can afford it");
    EXPECT_EQ(y.State(3), "Short of 400 silver and 1 gold");
    EXPECT_EQ(y.h.Text(std::string(kDetail) + "/btnBuy/Text"), "Buy");
    EXPECT_EQ(y.h.Text(std::string(kDetail) + "/s_ballista"), "Ballistae");

    // A click on an item must move three things together: ship_id, the figures on the sheet and
    // the frame.
    ASSERT_TRUE(y.h.Click(std::string(kList) + "/ItemShip9/btn"));
    EXPECT_EQ(PersistentStore::GetInt("ship_id"), 9);
    const std::pair<const char*, const char*> sheet[] = {
        {"g_type", "Trireme"}, {"g_health", "300"}, {"g_speed", "6"},   {"g_ballista", "4"},
        {"g_catapult", "2"},   {"g_scorpio", "0"},  {"g_silver", "6000"}, {"g_gold", "13"}};
    for (auto& [name, value] : sheet) EXPECT_EQ(y.Detail(name), value) << name;
    EXPECT_TRUE(y.Framed(9));
    EXPECT_FALSE(y.Framed(1));

    // Opened again after the boat is sold and a light boat bought, it shows the first ship not owned.
    Slots("", "goEgyptLightBoat1", "", 2);
    // The slots were changed behind the open panel's back, so it is closed and opened to make it
    // read the store again. ship_id was left at 9 and comes back as 0: the earlier pick is not
    // kept.
    ASSERT_TRUE(y.h.Click("CanvasShipyard/Panel/Panel/btnClose"));
    ASSERT_TRUE(y.h.Click(kOpenShipyard));
    y.h.Step(1);
    EXPECT_EQ(PersistentStore::GetInt("ship_id"), 0);
    EXPECT_TRUE(y.Framed(0));
    EXPECT_EQ(y.State(1), "In your fleet");
    EXPECT_EQ(y.Detail("c_type"), "Light boat");
}

TEST(ShipyardTest, BuyRightAfterOpeningAsksThenBuysTheShipShownWithExactlyItsPrice) {
    Yard y;
    // Exactly the price of the light boat, the lowest purse that can buy it, so the question must
    // promise 0 silver left.
    PersistentStore::SetInt("silver", 500);
    y.Open();
    // Asked first: nothing is paid until the player agrees, and a cancel keeps the purse.
    ASSERT_TRUE(y.h.Click(std::string(kDetail) + "/btnBuy"));
    EXPECT_TRUE(CanvasOn(y.h, kYardConfirm));
    EXPECT_EQ(y.h.Text(Question(kYardConfirm)), "Buy the Light boat for 500 silver?\nLeft in your purse: 0 silver.");
    EXPECT_EQ(PersistentStore::GetString("prefab2"), "");
    ASSERT_TRUE(y.h.Click(No(kYardConfirm)));
    EXPECT_EQ(PersistentStore::GetInt("silver"), 500);
    y.Buy();
    EXPECT_EQ(PersistentStore::GetInt("silver"), 0);
    EXPECT_EQ(PersistentStore::GetInt("gold"), 0);
    EXPECT_EQ(PersistentStore::GetString("prefab2"), "goEgyptLightBoat1");
    EXPECT_EQ(y.State(1), "In your fleet");
    // The new ship went to slot 2 while prefab_id is 1: buying does not switch to the ship bought.
    EXPECT_EQ(PersistentStore::GetInt("prefab_id"), 1);
    EXPECT_TRUE(CanvasOn(y.h, kMsgBox));
    EXPECT_EQ(y.h.Text(kMsg), "The ship is yours! It has joined your fleet.");
    // The purse on screen and the fleet list must follow the purchase without the test opening
    // another panel.
    EXPECT_EQ(y.h.Text(kSilver), "0");
    EXPECT_EQ(Items(y.h, "CanvasPlayerData/Panel/Panel/ScrollView/Content"),
              (std::vector<std::string>{"ItemPlayerData1", "ItemPlayerData2"}));
    ASSERT_TRUE(y.h.Click(std::string(kMsgBox) + "/Panel/btnCloseMsg"));
    EXPECT_FALSE(CanvasOn(y.h, kMsgBox));
}

TEST(ShipyardTest, APurchaseNeedsBothPricesAndAFreeSlot) {
    // The Bireme (ship 4) costs 1800 silver and 3 gold.
    struct Case {
        const char* name;
        int silver, gold;
        const char *a, *b, *c;
        const char* message;
        int filledSlot;  // 0: nothing bought
    } cases[] = {
        {"exact price, gap in the middle", 1800, 3, "goEgyptBoat1", "", "goEgyptBireme1",
         "The ship is yours! It has joined your fleet.", 2},
        {"one gold short", 5000, 2, "goEgyptBoat1", "", "", "You do not have enough money: you are 1 gold short.", 0},
        {"one silver short", 1799, 30, "goEgyptBoat1", "", "", "You do not have enough money: you are 1 silver short.",
         0},
        {"short of both", 0, 0, "goEgyptBoat1", "", "",
         "You do not have enough money: you are 1,800 silver and 3 gold short.", 0},
        {"all slots busy, whatever the purse", 0, 0, "goEgyptBoat1", "goEgyptBoat1", "goEgyptBoat1",
         "Your fleet is full: every berth is taken.", 0},
        {"first slot free", 1800, 3, "", "goEgyptBoat1", "", "The ship is yours! It has joined your fleet.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Yard y;
        // The last argument must name a filled slot: 1, or 2 when the first slot is empty.
        Slots(c.a, c.b, c.c, c.a[0] ? 1 : 2);
        PersistentStore::SetInt("silver", c.silver);
        PersistentStore::SetInt("gold", c.gold);
        y.Open();
        ASSERT_TRUE(y.h.Click(std::string(kList) + "/ItemShip4/btn"));
        y.Buy();
        EXPECT_EQ(y.h.Text(kMsg), c.message);
        std::string before[] = {c.a, c.b, c.c};
        for (int n = 1; n <= 3; ++n) {
            // Slots other than the filled one must keep their ship, and the first gap is taken.
            // Boat, empty, Bireme becomes Boat, Bireme, Bireme.
            std::string expected = n == c.filledSlot ? "goEgyptBireme1" : before[n - 1];
            EXPECT_EQ(PersistentStore::GetString("prefab" + std::to_string(n)), expected) << "slot " << n;
        }
        // Payment is all or nothing: with 5000 silver and 2 gold the gold falls short, and the
        // silver stays at 5000 too.
        int paidSilver = c.filledSlot ? 1800 : 0, paidGold = c.filledSlot ? 3 : 0;
        EXPECT_EQ(PersistentStore::GetInt("silver"), c.silver - paidSilver);
        EXPECT_EQ(PersistentStore::GetInt("gold"), c.gold - paidGold);
        EXPECT_EQ(y.h.Text(kGold), std::to_string(c.gold - paidGold));
    }
}

TEST(ShipyardTest, IdsWithALeadingZeroAndShipsNotExactlyForSale) {
    // This content root offers just two ships, which suits the odd records tested here.
    Yard y("paneldata");
    PersistentStore::SetInt("silver", 20);
    PersistentStore::SetInt("gold", 7);
    y.Open();
    // "07" names its item by the number; "True" is not "true".
    EXPECT_EQ(Items(y.h, kList), (std::vector<std::string>{"ItemShip0", "ItemShip7"}));
    EXPECT_EQ(y.h.Text(std::string(kList) + "/ItemShip7/t_id"), "07");
    ASSERT_TRUE(y.h.Click(std::string(kList) + "/ItemShip7/btn"));
    EXPECT_EQ(PersistentStore::GetInt("ship_id"), 7);
    EXPECT_EQ(y.Detail("g_type"), "Cataphract");
    y.Buy();
    EXPECT_EQ(PersistentStore::GetString("prefab2"), "goEgyptCataphract1");
    // 20 silver less 15 leaves 5, and 7 gold less 7 leaves 0.
    EXPECT_EQ(PersistentStore::GetInt("silver"), 5);
    EXPECT_EQ(PersistentStore::GetInt("gold"), 0);

    // Sold again it pays half of 15 silver and 7 gold, truncated.
    ASSERT_TRUE(y.h.Click(std::string(kMsgBox) + "/Panel/btnCloseMsg"));
    ASSERT_TRUE(y.h.Click("CanvasShipyard/Panel/Panel/btnClose"));
    ASSERT_TRUE(y.h.Click(kOpenFleet));
    ASSERT_TRUE(y.h.Click("CanvasPlayerData/Panel/Panel/ScrollView/Content/ItemPlayerData2/btnSell"));
    ASSERT_TRUE(y.h.Click(Yes(kFleetConfirm)));
    y.h.Step(1);
    // Each currency is halved and truncated on its own: 15 / 2 gives 7 and 5 + 7 = 12 silver,
    // while 7 / 2 gives 3 and 0 + 3 = 3 gold.
    EXPECT_EQ(PersistentStore::GetInt("silver"), 12);
    EXPECT_EQ(PersistentStore::GetInt("gold"), 3);
}

TEST(ShipyardTest, AShipIdWithoutARecordBuysNothing) {
    Yard y;
    // A purse this large rules out lack of money as the reason nothing is bought.
    PersistentStore::SetInt("silver", 100000);
    PersistentStore::SetInt("gold", 100);
    y.Open();
    // Written after Open(), since opening the panel sets ship_id itself and would replace the 42.
    PersistentStore::SetInt("ship_id", 42);
    y.Buy();
    EXPECT_EQ(PersistentStore::GetInt("silver"), 100000);
    EXPECT_EQ(PersistentStore::GetString("prefab2"), "");
    EXPECT_FALSE(CanvasOn(y.h, kMsgBox));
}

// Taps on Buy while its question is up fall on the question's backdrop: two stray taps buy nothing, and one
// answer buys one ship.
TEST(ShipyardTest, StrayTapsUnderTheQuestionBuyNothingMore) {
    Yard y;
    // Enough for ten light boats at 500 silver, and slot 3 is free, so neither money nor berths
    // would stop a second purchase.
    PersistentStore::SetInt("silver", 5000);
    PersistentStore::SetInt("gold", 5);
    y.Open();
    y.h.Step(1);
    // TapObject instead of Click, because the stray taps must land on whatever covers the button.
    ASSERT_TRUE(y.h.TapObject(std::string(kDetail) + "/btnBuy"));
    ASSERT_TRUE(CanvasOn(y.h, kYardConfirm));
    ASSERT_TRUE(y.h.TapObject(std::string(kDetail) + "/btnBuy"));
    ASSERT_TRUE(y.h.TapObject(std::string(kDetail) + "/btnBuy"));
    EXPECT_EQ(PersistentStore::GetString("prefab2"), "");
    EXPECT_EQ(PersistentStore::GetInt("silver"), 5000);
    ASSERT_TRUE(y.h.TapObject(Yes(kYardConfirm)));
    EXPECT_EQ(PersistentStore::GetString("prefab2"), "goEgyptLightBoat1");
    // An empty slot 3 and 5000 - 500 = 4500 silver together prove that one ship was bought and
    // paid for once.
    EXPECT_EQ(PersistentStore::GetString("prefab3"), "");
    EXPECT_EQ(PersistentStore::GetInt("silver"), 4500);
}
