/*
 * Drives the fleet panel through the running game: the tests write ships, selection and purse into
 * the persistent store, load a scene, open the panel and click through it, then check both the
 * screen and the stored values. A ship lives in a numbered slot, stored as prefab1 to prefab3, and
 * prefab_id holds the selected slot's number. The store has to be filled before the scene loads
 * and the panel opens, since that is the state the panel is expected to show. Selling goes through
 * a confirmation, except for the last ship, which is refused at once. The final test measures text
 * widths instead of clicking through sales.
 */
#include <gtest/gtest.h>

#include "core/TextFormat.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/city/PanelsFixture.h"
#include "world/MainCameraMoving.h"

using engine::PersistentStore;
using engine::testing::GameHarness;
using namespace paneltest;

namespace {

constexpr const char* kList = "CanvasPlayerData/Panel/Panel/ScrollView/Content";
// The number is the slot, not the position in the list: with slot 2 empty, the second card is
// still ItemPlayerData3.
std::string Item(int slot) { return std::string(kList) + "/ItemPlayerData" + std::to_string(slot); }

class FleetTest : public testsupport::HarnessTest {
protected:
    // The base class builds the harness first, then the store gets its played state, so each test
    // can override slots and purse before Open loads a scene.
    FleetTest() : HarnessTest(Panels()) { PlayedStore(); }
    // Call it after the slots and purse are set. A failed assertion here returns only from Open,
    // so the test body still runs on.
    void Open(const char* scene = "2_SceneCity") {
        Enter(scene, 2);
        ASSERT_TRUE(h.Click(kOpenFleet));
        h.Step(1);
    }
    // False also when the slot has no card at all, so a false result alone does not prove that the
    // ship is listed.
    bool Marked(int slot) {
        engine::GameObject* marker = h.Find(Item(slot) + "/img_select");
        return marker != nullptr;  // found by path only while active
    }
    // The slot must have a card on screen, because neither the object nor its image is checked
    // before use.
    std::string Picture(int slot) {
        auto* img = h.Find(Item(slot) + "/img")->GetComponent<engine::Image>();
        return img->spritePath();
    }
};

}  // namespace

// Slot 2 is left empty to show that gaps are skipped without renumbering the cards.
TEST_F(FleetTest, ListsOccupiedSlotsByNumberWithPictureTypeAndMarker) {
    Slots("goEgyptBoat1", "", "goEgyptBireme1", 3);
    Open();
    EXPECT_EQ(Items(kList), (std::vector<std::string>{"ItemPlayerData1", "ItemPlayerData3"}));
    EXPECT_EQ(h.Text(Item(1) + "/txtType"), "Boat");
    EXPECT_EQ(h.Text(Item(3) + "/txtType"), "Bireme");
    EXPECT_EQ(Picture(3), "Canvas/Sprites/Ships/goEgyptBireme1");
    EXPECT_EQ(h.Text(Item(1) + "/btnSelect/Text"), "Select");
    EXPECT_EQ(h.Text(Item(1) + "/btnSell/Text"), "Sell");
    EXPECT_EQ(h.Text(Item(3) + "/p_sale/t_saleSilver"), "900");  // half of 1800 and of 3
    // Half of 3 gold is rounded down to 1.
    EXPECT_EQ(h.Text(Item(3) + "/p_sale/t_saleGold"), "1");
    EXPECT_FALSE(Marked(1));
    EXPECT_TRUE(Marked(3));

    // Selecting writes the slot to the store and moves the marker, so both are checked, along with
    // the old marker going out.
    ASSERT_TRUE(h.Click(Item(1) + "/btnSelect"));
    h.Step(1);
    EXPECT_EQ(PersistentStore::GetInt("prefab_id"), 1);
    EXPECT_TRUE(Marked(1));
    EXPECT_FALSE(Marked(3));
    EXPECT_EQ(Items(kList).size(), 2u) << "a rebuild leaves one item per ship";
}

// In each row silver and gold are what the sale adds, not the final purse. Selling the selected
// ship moves the selection to a slot that still holds one: in the second row slot 1 is sold, slot
// 2 is empty, so 3 is selected. Selling another ship leaves the selection alone: in the third row
// slot 3 goes, 2 stays selected, and half of 6000 and 13 gives 3000 and 6.
TEST_F(FleetTest, SaleEmptiesTheSlotPaysHalfAndKeepsTheSelectionOnAShip) {
    struct Case {
        const char* a;
        const char* b;
        const char* c;
        int selected, sold, selectedAfter, silver, gold;
    } cases[] = {
        // Bireme: 1800 silver, 3 gold; Boat: 300, 0; Trireme: 6000, 13.
        {"goEgyptBoat1", "goEgyptBireme1", "goEgyptTriera1", 1, 1, 2, 150, 0},
        {"goEgyptBoat1", "", "goEgyptBireme1", 1, 1, 3, 150, 0},
        {"goEgyptBoat1", "goEgyptBireme1", "goEgyptTriera1", 2, 3, 2, 3000, 6},
        {"goEgyptBoat1", "", "goEgyptBireme1", 1, 3, 1, 900, 1},
        {"goEgyptBoat1", "goEgyptBireme1", "", 2, 2, 1, 900, 1},
        {"", "goEgyptBireme1", "goEgyptBoat1", 3, 3, 2, 150, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "|" + c.b + "|" + c.c + " selected " + std::to_string(c.selected) + " sell " +
                     std::to_string(c.sold));
        // Each row gets its own harness and a reset store, so no sale carries over into the next
        // row.
        GameHarness fresh(Panels());
        PlayedStore();
        Slots(c.a, c.b, c.c, c.selected);
        auto before = [&c](int n) { return std::string(n == 1 ? c.a : n == 2 ? c.b : c.c); };
        // A purse that is not empty shows that the proceeds are added to it: the first row ends
        // with 10 + 150 = 160 silver.
        PersistentStore::SetInt("silver", 10);
        PersistentStore::SetInt("gold", 1);
        fresh.LoadScene("2_SceneCity");
        fresh.Step(2);
        ASSERT_TRUE(fresh.Click(kOpenFleet));
        ASSERT_TRUE(fresh.Click(Item(c.sold) + "/btnSell"));
        EXPECT_EQ(PersistentStore::GetString("prefab" + std::to_string(c.sold)), before(c.sold));  // asked first
        ASSERT_TRUE(fresh.Click(Yes(kFleetConfirm)));
        fresh.Step(1);
        EXPECT_EQ(PersistentStore::GetString("prefab" + std::to_string(c.sold)), "");
        EXPECT_EQ(PersistentStore::GetInt("prefab_id"), c.selectedAfter);
        EXPECT_EQ(PersistentStore::GetInt("silver"), 10 + c.silver);
        EXPECT_EQ(PersistentStore::GetInt("gold"), 1 + c.gold);
        EXPECT_EQ(fresh.Text(kSilver), textformat::Grouped(10 + c.silver));  // the strip groups digits
        EXPECT_EQ(fresh.Text(kGold), std::to_string(1 + c.gold));
        EXPECT_EQ(fresh.Find(Item(c.sold)), nullptr);
        EXPECT_NE(fresh.Find(Item(c.selectedAfter) + "/img_select"), nullptr);
        // An ordinary sale shows no message; that canvas appears for a refusal or an unknown ship.
        EXPECT_FALSE(testsupport::CanvasOn(fresh, "CanvasPlayerData/Panel/Panel/CanvasMsg"));
    }
}

// A sale asks first, with the ship, what it fetches and the purse after; cancelling keeps everything, and
// each card says what its coins are.
TEST_F(FleetTest, ASaleAsksFirstWithItsValueAndThePurseAfter) {
    Slots("goEgyptBoat1", "goEgyptBireme1", "", 1);
    // Large enough to show digit grouping in the question: 1,234,567 + 900 = 1,235,467, and 2 + 1
    // = 3 gold.
    PersistentStore::SetInt("silver", 1234567);
    PersistentStore::SetInt("gold", 2);
    Open();
    EXPECT_EQ(h.Text(Item(2) + "/t_saleLabel"), "Sells for");
    EXPECT_EQ(h.Text(Item(2) + "/p_sale/t_saleSilver"), "900");
    ASSERT_TRUE(h.Click(Item(2) + "/btnSell"));
    EXPECT_TRUE(CanvasOn(kFleetConfirm));
    EXPECT_EQ(h.Text(Question(kFleetConfirm)),
              "Sell your Bireme for 900 silver and 1 gold?\nIn your purse after the sale: 1,235,467 silver and 3 gold.");
    EXPECT_EQ(h.Text(Yes(kFleetConfirm) + "/Text"), "Sell");
    EXPECT_EQ(h.Find(std::string(kFleetConfirm) + "/Panel/Image/img")->GetComponent<engine::Image>()->spritePath(),
              "Canvas/Sprites/Ships/goEgyptBireme1");
    ASSERT_TRUE(h.Click(No(kFleetConfirm)));
    EXPECT_FALSE(CanvasOn(kFleetConfirm));
    EXPECT_EQ(PersistentStore::GetString("prefab2"), "goEgyptBireme1");
    EXPECT_EQ(PersistentStore::GetInt("silver"), 1234567);
}

TEST_F(FleetTest, TheOnlyShipIsNotSoldButSelected) {
    // The selection starts on empty slot 1, so the refused sale has something to correct:
    // prefab_id must become 2.
    Slots("", "goEgyptBoat1", "", 1);
    PersistentStore::SetInt("silver", 40);
    Open();
    ASSERT_TRUE(h.Click(Item(2) + "/btnSell"));
    h.Step(1);
    EXPECT_EQ(PersistentStore::GetString("prefab2"), "goEgyptBoat1");
    EXPECT_EQ(PersistentStore::GetInt("prefab_id"), 2);
    EXPECT_EQ(PersistentStore::GetInt("silver"), 40);
    EXPECT_EQ(PersistentStore::GetInt("gold"), 0);
    EXPECT_TRUE(CanvasOn("CanvasPlayerData/Panel/Panel/CanvasMsg"));
    EXPECT_EQ(h.Text("CanvasPlayerData/Panel/Panel/CanvasMsg/Panel/Image/Text"), "You cannot sell your only ship.");

    // Closing the message must leave the fleet panel beneath it open.
    ASSERT_TRUE(h.Click("CanvasPlayerData/Panel/Panel/CanvasMsg/Panel/btnCloseMsg"));
    EXPECT_FALSE(CanvasOn("CanvasPlayerData/Panel/Panel/CanvasMsg"));
    EXPECT_TRUE(CanvasOn("CanvasPlayerData"));
}

// With equal names in both slots, only the slot number can tell which ship is sold.
TEST_F(FleetTest, TheSameShipInTwoSlotsShowsAndSellsEach) {
    Slots("goEgyptBireme1", "goEgyptBireme1", "", 1);
    Open();
    for (int slot : {1, 2}) {
        EXPECT_EQ(h.Text(Item(slot) + "/txtType"), "Bireme");
        EXPECT_EQ(Picture(slot), "Canvas/Sprites/Ships/goEgyptBireme1");
    }
    ASSERT_TRUE(h.Click(Item(2) + "/btnSell"));
    ASSERT_TRUE(h.Click(Yes(kFleetConfirm)));
    h.Step(1);
    EXPECT_EQ(PersistentStore::GetInt("silver"), 900);
    EXPECT_EQ(PersistentStore::GetInt("gold"), 1);
    ASSERT_TRUE(h.Click(Item(1) + "/btnSell"));  // now the only ship: refused unasked
    EXPECT_FALSE(CanvasOn(kFleetConfirm));
    h.Step(1);
    EXPECT_EQ(PersistentStore::GetString("prefab1"), "goEgyptBireme1");
    EXPECT_EQ(PersistentStore::GetInt("silver"), 900);
}

// A ship the game no longer knows can still leave the fleet: it sells for nothing, and says so.
TEST_F(FleetTest, AShipMissingFromTheShipFileIsListedAndSellsForNothingWithAMessage) {
    Slots("goEgyptBoat1", "goLostShip", "", 2);
    Open();
    EXPECT_EQ(Items(kList).size(), 2u);
    EXPECT_EQ(Picture(2), "");
    // Capturing starts after the panel is open, so the ship's name has to be logged during the
    // sale, not while listing.
    engine::LogCapture log;
    ASSERT_TRUE(h.Click(Item(2) + "/btnSell"));
    ASSERT_TRUE(CanvasOn(kFleetConfirm));  // asked like any sale, for nothing
    ASSERT_TRUE(h.Click(Yes(kFleetConfirm)));
    h.Step(1);
    EXPECT_EQ(PersistentStore::GetString("prefab2"), "");
    EXPECT_EQ(PersistentStore::GetInt("silver"), 0);
    EXPECT_EQ(PersistentStore::GetInt("gold"), 0);
    EXPECT_EQ(PersistentStore::GetInt("prefab_id"), 1);
    EXPECT_TRUE(log.Contains("goLostShip"));
    EXPECT_TRUE(CanvasOn("CanvasPlayerData/Panel/Panel/CanvasMsg"));
    EXPECT_EQ(h.Text("CanvasPlayerData/Panel/Panel/CanvasMsg/Panel/Image/Text"),
              "This ship is unknown to the shipwrights: it was sold for nothing.");
}

TEST_F(FleetTest, CloseButtonHidesThePanelAndGivesTheMapBack) {
    Open("1_StrategicMap");
    // The map camera's dragging is off while the panel is open and must come back when it closes.
    auto* drag = h.Find("Main Camera")->GetComponent<MainCameraMoving>();
    EXPECT_FALSE(drag->enabled);
    ASSERT_TRUE(h.Click("CanvasPlayerData/Panel/Panel/btnClose"));
    EXPECT_FALSE(CanvasOn("CanvasPlayerData"));
    EXPECT_TRUE(drag->enabled);
}

// The longest ship types (in Russian) are drawn smaller, inside the card's frame with room to spare; a short
// one keeps the card's full size.
TEST(FleetCardTest, ShipTypesFitInsideTheirCardsInEveryLanguage) {
    const std::vector<std::string> ships = {"goEgyptMerchant1", "goEgyptHeavyShallop1", "goEgyptBireme2",
                                            "goEgyptHeavyBoat1", "goEgyptLightBoat1", "goEgyptBoat1"};
    constexpr float kMargin = 16;  // the card's frame and a little air inside it
    // Six ships fill the three slots in two passes per language. The list's length must stay a
    // multiple of three, because each pass reads first + 1 and first + 2.
    for (const char* lang : {"english", "russian"})
        for (size_t first = 0; first < ships.size(); first += 3) {
            SCOPED_TRACE(std::string(lang) + " " + ships[first]);
            GameHarness h;
            testsupport::PlayedStore({.language = lang == std::string("english") ? "English" : "Russian",
                                      .langfile = lang, .tutorialDone = true});
            Slots(ships[first], ships[first + 1], ships[first + 2], 1);
            PersistentStore::SetString("cityxml", "heliopolis");
            PersistentStore::SetString("gomap", "goHeliopolis");
            h.LoadScene("2_SceneCity");
            h.Step(2);
            ASSERT_TRUE(h.Click(kOpenFleet));
            for (int slot = 1; slot <= 3; ++slot) {
                auto* type = h.Find(Item(slot) + "/txtType")->GetComponent<engine::Text>();
                SCOPED_TRACE(type->text);
                ASSERT_FALSE(type->text.empty());
                const engine::Rect card = engine::RectTransform::LocalRectOf(h.Find(Item(slot)));
                engine::TextLayoutSettings st;
                // Measured at the size actually drawn, after any shrinking, since the full font
                // size would overstate a long name's width.
                st.fontSize = type->drawnFontSize();
                st.fontStyle = type->fontStyle;
                const engine::Vector2 drawn = engine::TextLayout::PreferredSize(type->text, st);
                // The margin is taken off both sides, so the text must be at least 32 narrower
                // than the card.
                EXPECT_LE(drawn.x, card.width - 2 * kMargin);
                EXPECT_GE(st.fontSize, type->minSize);
                if (type->text == "Boat" || type->text == "Лодка") { EXPECT_EQ(st.fontSize, type->fontSize); }
            }
        }
}
