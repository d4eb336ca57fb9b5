/*
 * Sells the ship whose id the store holds, in two passes over the same checks. A press of the
 * button makes CheckMoney read the purse, the fleet and the ship's table row, and it ends in a
 * question or a message without paying anything. Only the agreed answer reaches Purchase, which
 * reads everything afresh, picks the slot, hands the writes to PayAndBerth and then refreshes the
 * panels it can find. The purse and fleet fields are a snapshot filled by ReadPurseAndFleet, so
 * that call has to come before any use of them.
 */
#include "city/BuyShip.h"

#include "city/CanvasUIData.h"
#include "city/ManageShipsAdapter.h"
#include "city/PriceText.h"
#include "city/ShipyardAdapter.h"
#include "core/Purse.h"
#include "core/ShipTable.h"
#include "core/StoreKeys.h"
#include "panels/PanelParts.h"

REGISTER_COMPONENT(BuyShip);

using engine::Log;
using engine::PersistentStore;

namespace {
constexpr const char* kOwner = "BuyShip";
}

void BuyShip::Start() {
    loc_.ReadLangfile();
    confirm_.Hide();
    s_langfile = loc_.langfile();
    engine::Transform* buy = transform()->Find("btnBuy");
    btnBuy = buy ? buy->gameObject->GetComponent<engine::Button>() : nullptr;
    if (!btnBuy) {
        Log::Error("BuyShip: \"" + gameObject->Path() + "/btnBuy\" is missing");
        return;
    }
    // The id is read at the press, not at start, so the question is about the ship the store names
    // at that moment.
    btnBuy->onClick.AddListener([this] {
        i_ship_id = PersistentStore::GetInt(keys::kShipId);
        CheckMoney();
    });
}

// Checks nothing itself: the caller must have made sure that both prices can be paid and that the
// slot is free, since a name already in the slot is overwritten.
void BuyShip::PayAndBerth(const std::string& prefab, int silverPrice, int goldPrice, int slot) {
    // Paid and berthed together: a kill never takes the coins without the ship.
    PersistentStore::Batch batch;
    int silver = PersistentStore::GetInt(keys::kSilver);
    int gold = PersistentStore::GetInt(keys::kGold);
    // The price is widened before its sign is turned, so negating even the lowest int cannot
    // overflow. With 500 silver and a price of 120, purse::Add gets 500 and -120.
    PersistentStore::SetInt(keys::kSilver, purse::Add(silver, -static_cast<int64_t>(silverPrice)));
    PersistentStore::SetInt(keys::kGold, purse::Add(gold, -static_cast<int64_t>(goldPrice)));
    PersistentStore::SetString(keys::ShipSlot(slot), prefab);
}

bool BuyShip::ReadPurseAndFleet() {
    i_silver = PersistentStore::GetInt(keys::kSilver);
    i_gold = PersistentStore::GetInt(keys::kGold);
    s_prefab1 = PersistentStore::GetString(keys::kPrefab1);
    s_prefab2 = PersistentStore::GetString(keys::kPrefab2);
    s_prefab3 = PersistentStore::GetString(keys::kPrefab3);
    // An empty name marks a free slot, so one empty name among the three is enough to go on.
    if (!s_prefab1.empty() && !s_prefab2.empty() && !s_prefab3.empty()) {
        PurchesedMessage("All slots for ships are busy");
        return false;
    }
    return true;
}

void BuyShip::CheckMoney() {
    if (!ReadPurseAndFleet()) return;

    // A return inside the callback leaves only the current row, so these flags carry the outcome
    // out of the walk: refused means the player has already been told, and neither flag set means
    // that no row had the id.
    bool found = false, refused = false;
    int silverPrice = 0, goldPrice = 0;
    std::string picture, type;
    shiptable::ForEach([&](const engine::ElementScan& scan) {
        if (refused) return;  // the first ship too dear has been said; the rest are not read
        if (PanelParts::ParseDecimal("ship id", scan.Attr("id").value_or("")) != i_ship_id) return;
        s_prefab = scan.Attr("prefab").value_or("");
        s_silver1 = scan.Attr("silver").value_or("");
        s_gold1 = scan.Attr("gold").value_or("");
        silverPrice = PanelParts::ParseDecimal("silver price of " + s_prefab, s_silver1);
        goldPrice = PanelParts::ParseDecimal("gold price of " + s_prefab, s_gold1);
        // Each coin has to cover its own price, and an exact match is enough: 100 silver pays a
        // price of 100 but not 101, however much gold there is.
        if (silverPrice > i_silver || goldPrice > i_gold) {
            // Said with what is missing, so the player knows how far the ship is.
            ShowText(textformat::FillIn(
                loc_.TextOr(TextTables::Message, "NotEnoughMoneyShort", LocalizeText("Not enough money")),
                {{"missing", PriceText::Missing(loc_, i_silver, i_gold, silverPrice, goldPrice)}}));
            refused = true;
            return;
        }
        picture = scan.Attr("path_ico").value_or("");
        type = loc_.LookupShipType(scan.Attr("type").value_or(""));
        found = true;
    });
    if (refused) return;
    if (!found) {
        Log::Warning("BuyShip: no ship with id " + std::to_string(i_ship_id) + " to buy");
        return;
    }

    // The purse in the question is what would be left after paying; nothing has been written yet.
    std::string question = textformat::FillIn(
        loc_.TextOr(TextTables::UI, "ConfirmBuy", "{ship}?"),
        {{"ship", type},
         {"price", PriceText::Price(loc_, silverPrice, goldPrice)},
         {"purse", PriceText::Price(loc_, PriceText::After(i_silver, -silverPrice), PriceText::After(i_gold, -goldPrice))}});
    // The id and prefab are captured by value, so the answer concerns the ship that was asked
    // about even if the fields change meanwhile.
    confirm_.Ask(picture, question, loc_.TextOr(TextTables::UI, "Buy", "Buy"),
                 loc_.TextOr(TextTables::UI, "Cancel", "Cancel"),
                 [this, id = i_ship_id, prefab = s_prefab] { Purchase(id, prefab); });
}

void BuyShip::Purchase(int shipId, const std::string& prefab) {
    if (!ReadPurseAndFleet()) return;
    std::optional<std::string> silverText, goldText;
    // Both id and prefab must match the agreed ship, and the prices come from the table again.
    shiptable::ForEach([&](const engine::ElementScan& scan) {
        if (PanelParts::ParseDecimal("ship id", scan.Attr("id").value_or("")) != shipId) return;
        if (scan.Attr("prefab").value_or("") != prefab) return;
        silverText = scan.Attr("silver");
        goldText = scan.Attr("gold");
    });
    // Still unset when no row matched or the row lacks a price; the purchase then ends with
    // nothing paid.
    if (!silverText || !goldText) return;
    int silverPrice = PanelParts::ParseDecimal("silver price of " + prefab, *silverText);
    int goldPrice = PanelParts::ParseDecimal("gold price of " + prefab, *goldText);
    if (silverPrice > i_silver || goldPrice > i_gold) {
        PurchesedMessage("Not enough money");
        return;
    }

    // The lowest free slot wins: with slot 1 taken and 2 and 3 empty this gives 2. Slot 3 needs no
    // test, because a full fleet was turned away above.
    int slot = s_prefab1.empty() ? 1 : s_prefab2.empty() ? 2 : 3;
    PayAndBerth(prefab, silverPrice, goldPrice, slot);

    // Refreshing follows the store writes, and a panel that is not found is skipped without
    // undoing the purchase.
    if (auto* fleet = FindPanel<ManageShipsAdapter>("CanvasPlayerData/Panel/Panel/ScrollView")) {
        fleet->DeleteCanvasPlayerDataContent();
        fleet->LoadShips();
        fleet->LoadPic();
        fleet->Prefab_idSelect();
    }
    if (auto* status = FindPanel<CanvasUIData>("CanvasUI")) status->RefreshStatus();
    if (auto* fleet = FindPanel<ManageShipsAdapter>("CanvasPlayerData/Panel/Panel/ScrollView")) fleet->RefreshFleet();
    if (auto* yard = FindPanel<ShipyardAdapter>("CanvasShipyard/Panel/Panel/ScrollView")) yard->RefreshCards();
    PurchesedMessage("Ship purchased");
}

std::string BuyShip::LocalizeText(const std::string& s) { return loc_.Lookup(TextTables::Message, s); }

// Takes a key of the message table; text already put together, such as the missing amount, goes
// straight to ShowText.
void BuyShip::PurchesedMessage(const std::string& s) { ShowText(LocalizeText(s)); }

void BuyShip::ShowText(const std::string& text) {
    PanelParts::ShowMessageBox(kOwner, "CanvasShipyard/Panel/Panel/CanvasMsg",
                               "CanvasShipyard/Panel/Panel/CanvasMsg/Panel/Image/Text", text);
}
