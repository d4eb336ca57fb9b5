/*
 * Sells the ship chosen in the store to the player. A click reads the ship id and leads to
 * CheckMoney, which checks for a free slot, looks up the prices in the ship file and compares them
 * with the balances. Only then does PayAndBerth write to the store, after which the fleet and
 * status panels are refreshed from it. Refusals for a full fleet or lack of money, and the
 * success, end in a localized message box.
 */
#include "city/BuyShip.h"

#include "city/CanvasUIData.h"
#include "city/ManageShipsAdapter.h"
#include "city/PanelParts.h"
#include "city/ShipyardAdapter.h"
#include "core/StoreKeys.h"

REGISTER_COMPONENT(BuyShip);

using engine::Log;
using engine::PersistentStore;

namespace {
constexpr const char* kOwner = "BuyShip";
}

void BuyShip::Start() {
    loc_.ReadLangfile();
    s_langfile = loc_.langfile();
    engine::Transform* buy = transform()->Find("btnBuy");
    btnBuy = buy ? buy->gameObject->GetComponent<engine::Button>() : nullptr;
    if (!btnBuy) {
        Log::Error("BuyShip: \"" + gameObject->Path() + "/btnBuy\" is missing");
        return;
    }
    btnBuy->onClick.AddListener([this] {
        // Read at the click, not in Start, so the purchase follows the latest selection.
        i_ship_id = PersistentStore::GetInt(keys::kShipId);
        CheckMoney();
    });
}

void BuyShip::PayAndBerth(const std::string& prefab, int silverPrice, int goldPrice, int slot) {
    // Paid and berthed together: a kill never takes the coins without the ship.
    PersistentStore::Batch batch;
    // Balances are read afresh, but nothing here checks that they cover the prices or that the
    // slot is free: the caller must do so first.
    int silver = PersistentStore::GetInt(keys::kSilver);
    int gold = PersistentStore::GetInt(keys::kGold);
    PersistentStore::SetInt(keys::kSilver, silver - silverPrice);
    PersistentStore::SetInt(keys::kGold, gold - goldPrice);
    PersistentStore::SetString(keys::ShipSlot(slot), prefab);
}

void BuyShip::CheckMoney() {
    i_silver = PersistentStore::GetInt(keys::kSilver);
    i_gold = PersistentStore::GetInt(keys::kGold);
    s_prefab1 = PersistentStore::GetString(keys::kPrefab1);
    s_prefab2 = PersistentStore::GetString(keys::kPrefab2);
    s_prefab3 = PersistentStore::GetString(keys::kPrefab3);
    if (!s_prefab1.empty() && !s_prefab2.empty() && !s_prefab3.empty()) {
        PurchesedMessage("All slots for ships are busy");
        return;
    }

    bool found = false;
    int silverPrice = 0, goldPrice = 0;
    engine::ElementScan scan(ShipyardAdapter::kShipFile);
    while (scan.Next()) {
        if (scan.IsEnd() || scan.Name() != "ship") continue;
        if (PanelParts::ParseDecimal("ship id", scan.Attr("id").value_or("")) != i_ship_id) continue;
        s_prefab = scan.Attr("prefab").value_or("");
        s_silver1 = scan.Attr("silver").value_or("");
        s_gold1 = scan.Attr("gold").value_or("");
        silverPrice = PanelParts::ParseDecimal("silver price of " + s_prefab, s_silver1);
        goldPrice = PanelParts::ParseDecimal("gold price of " + s_prefab, s_gold1);
        // Both prices must be covered, and an exact balance is enough: 300 silver buys a ship at
        // 300 silver and 0 gold.
        if (silverPrice > i_silver || goldPrice > i_gold) {
            PurchesedMessage("Not enough money");
            return;
        }
        found = true;
    }
    if (!found) {
        Log::Warning("BuyShip: no ship with id " + std::to_string(i_ship_id) + " to buy");
        return;
    }

    // The first empty slot wins: with only slot 1 taken this gives 2. Slot 3 needs no test, as a
    // full fleet was turned away above.
    int slot = s_prefab1.empty() ? 1 : s_prefab2.empty() ? 2 : 3;
    PayAndBerth(s_prefab, silverPrice, goldPrice, slot);

    // The panels are refreshed after the store writes so they can show the new state. A panel that
    // is not found is skipped, and the purchase stands.
    if (auto* fleet = FindPanel<ManageShipsAdapter>("CanvasPlayerData/Panel/Panel/ScrollView")) {
        fleet->DeleteCanvasPlayerDataContent();
        fleet->LoadShips();
        fleet->LoadPic();
        fleet->Prefab_idSelect();
    }
    if (auto* status = FindPanel<CanvasUIData>("CanvasUI")) status->RefreshStatus();
    if (auto* fleet = FindPanel<ManageShipsAdapter>("CanvasPlayerData/Panel/Panel/ScrollView")) fleet->RefreshFleet();
    PurchesedMessage("Ship purchased");
}

std::string BuyShip::LocalizeText(const std::string& s) { return loc_.Lookup(TextTables::Message, s); }

// The English text passed in is itself the key for the Message table.
void BuyShip::PurchesedMessage(const std::string& s) {
    PanelParts::ShowMessageBox(kOwner, "CanvasShipyard/Panel/Panel/CanvasMsg",
                               "CanvasShipyard/Panel/Panel/CanvasMsg/Panel/Image/Text", LocalizeText(s));
}
