/*
 * Shows the fleet stored in three slots as a row of cards and carries out choosing and selling a
 * ship. RefreshFleet is the one way to redraw: it clears the list, builds a card per occupied
 * slot, then fills in pictures and prices and binds the buttons, in that order, because the later
 * steps use pointers set by the earlier ones. A click writes the store first and then redraws from
 * it, so the members are just a copy of the last read. Slots count from 1 in the store and in
 * method arguments, but from 0 in the arrays.
 */
#include "city/ManageShipsAdapter.h"

#include <algorithm>
#include <optional>

#include "city/CanvasUIData.h"
#include "city/PriceText.h"
#include "core/Purse.h"
#include "core/ShipTable.h"
#include "core/StoreKeys.h"
#include "panels/PanelParts.h"
#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(ManageShipsAdapter);

using engine::GameObject;
using engine::Log;
using engine::PersistentStore;

namespace {
constexpr const char* kOwner = "ManageShipsAdapter";
constexpr const char* kMsgBox = "CanvasPlayerData/Panel/Panel/CanvasMsg";
constexpr const char* kMsgText = "CanvasPlayerData/Panel/Panel/CanvasMsg/Panel/Image/Text";
}  // namespace

// The flag has to be set before RefreshFleet, which returns at once while it is false.
void ManageShipsAdapter::Start() {
    b_started = true;
    confirm_.Hide();
    RefreshFleet();
}

void ManageShipsAdapter::RefreshFleet() {
    // Before it starts the panel shows nothing yet; it lists the store's fleet when it does.
    if (!b_started) return;
    // The language comes first because the type names, the number style and the messages are all
    // looked up through loc_.
    loc_.ReadLangfile();
    s_langfile = loc_.langfile();
    DeleteCanvasPlayerDataContent();
    LoadShips();
    LoadPic();
    LoadCostShip();
    Prefab_idSelect();
    // This binds the Sell buttons and sells nothing by itself.
    SellShip();
}

// The filling steps call this again for themselves, so each works from the slots as stored and not
// from what an earlier step left in the members.
void ManageShipsAdapter::ReadSlots() {
    s_prefab1 = PersistentStore::GetString(keys::kPrefab1);
    s_prefab2 = PersistentStore::GetString(keys::kPrefab2);
    s_prefab3 = PersistentStore::GetString(keys::kPrefab3);
}

// Besides emptying the list, this nulls the pointers into the old cards. LoadShips fills in just
// the slots that have a card, so without the reset an emptied slot would keep pointing at a card
// that was removed.
void ManageShipsAdapter::DeleteCanvasPlayerDataContent() {
    GameObject* panel = transform()->root()->gameObject;
    cv = PanelParts::Child(kOwner, panel, "Panel/Panel/ScrollView/Content");
    PanelParts::ClearChildren(cv);
    GO1 = GO2 = GO3 = nullptr;
    go_img1 = go_img2 = go_img3 = nullptr;
    txtType1 = txtType2 = txtType3 = nullptr;
    btnSelect1 = btnSelect2 = btnSelect3 = nullptr;
    btnSell1 = btnSell2 = btnSell3 = nullptr;
}

// Cards are named and wired by slot, not by position in the row: with slots 1 and 3 occupied the
// list holds ItemPlayerData1 and ItemPlayerData3, and slot 2 keeps its null pointers.
void ManageShipsAdapter::LoadShips() {
    i_prefab_id = PersistentStore::GetInt(keys::kPrefabId);
    ReadSlots();
    GameObject* content = PanelParts::Find(kOwner, kContent);
    engine::Image** imgs[3] = {&go_img1, &go_img2, &go_img3};
    engine::Text** types[3] = {&txtType1, &txtType2, &txtType3};
    engine::Button** selects[3] = {&btnSelect1, &btnSelect2, &btnSelect3};
    engine::Button** sells[3] = {&btnSell1, &btnSell2, &btnSell3};
    for (int i = 0; i < 3; ++i) {
        *Items()[i] = nullptr;
        if (Slots()[i]->empty()) continue;
        GameObject* item = PanelParts::AddItem(kOwner, kItemTemplate, content, "ItemPlayerData" + std::to_string(i + 1));
        // A card that could not be made leaves the slot's pointers null, which is why the later
        // steps test each pointer before using it.
        if (!item) continue;
        *Items()[i] = item;
        *imgs[i] = PanelParts::ChildImage(kOwner, item, "img");
        *types[i] = PanelParts::ChildText(kOwner, item, "txtType");
        *selects[i] = PanelParts::ChildButton(kOwner, item, "btnSelect");
        *sells[i] = PanelParts::ChildButton(kOwner, item, "btnSell");
        // The marker is switched both ways, since the template may come with it on or off. The
        // stored selection counts from 1, hence i + 1.
        if (GameObject* marker = PanelParts::Child(kOwner, item, "img_select")) marker->SetActive(i_prefab_id == i + 1);
    }
    PanelParts::ScrollToLeft(gameObject);
}

// Goes through the ship table once and compares each record with all three slots, rather than
// searching the table per slot. s_img and s_type end up holding the last match, not a particular
// slot.
void ManageShipsAdapter::LoadPic() {
    ReadSlots();
    engine::Image* imgs[3] = {go_img1, go_img2, go_img3};
    engine::Text* types[3] = {txtType1, txtType2, txtType3};
    shiptable::ForEach([&](const engine::ElementScan& scan) {
        std::optional<std::string> prefab = scan.Attr("prefab");
        if (!prefab) return;
        for (int i = 0; i < 3; ++i) {
            // The loop goes on after a match because two slots may hold the same ship, and both
            // cards then need the picture and type.
            if (*prefab != *Slots()[i]) continue;
            s_img = scan.Attr("path_ico").value_or("");
            s_type = scan.Attr("type").value_or("");
            if (imgs[i]) imgs[i]->SetSprite(s_img);
            if (types[i]) types[i]->SetText(LocalizeTypeShip(s_type));
        }
    });
}

// Keeps the full prices as text in ship_silver and ship_gold, where Sell and SellSlot read them
// later. Those two therefore depend on this having run for the current fleet. Text is kept so that
// an unreadable price can be told from a price of 0.
void ManageShipsAdapter::LoadCostShip() {
    ReadSlots();
    std::string* silver[3] = {&ship_silver1, &ship_silver2, &ship_silver3};
    std::string* gold[3] = {&ship_gold1, &ship_gold2, &ship_gold3};
    shiptable::ForEach([&](const engine::ElementScan& scan) {
        std::optional<std::string> prefab = scan.Attr("prefab");
        if (!prefab) return;
        for (int i = 0; i < 3; ++i) {
            if (*prefab != *Slots()[i]) continue;
            *silver[i] = scan.Attr("silver").value_or("");
            *gold[i] = scan.Attr("gold").value_or("");
        }
    });
    // Each card says what its sale would pay; nothing when the price is unknown.
    const textformat::NumberStyle style = textformat::NumberStyle::From(loc_);
    for (int i = 0; i < 3; ++i) {
        GameObject* item = *Items()[i];
        if (!item) continue;
        std::pair<const char*, const std::string*> sale[] = {{"p_sale/t_saleSilver", silver[i]},
                                                             {"p_sale/t_saleGold", gold[i]}};
        for (auto& [path, price] : sale) {
            // The sale texts are looked up directly and skipped when the card's template does not
            // have them.
            engine::Transform* t = item->transform->Find(path);
            auto* text = t ? t->gameObject->GetComponent<engine::Text>() : nullptr;
            std::optional<int32_t> value = engine::ElementScan::ParseInt(*price);
            // The halving is whole-number division, as in the sale itself: a price of 1501 shows
            // 750.
            if (text) text->SetText(value ? textformat::Grouped(*value / 2, style) : "");
        }
    }
}

// The slot number is copied into the handler as n, because i is gone by the time of the click.
// This should run once per rebuild, on the new buttons from LoadShips, as a second run would add a
// second handler to each.
void ManageShipsAdapter::Prefab_idSelect() {
    engine::Button* buttons[3] = {btnSelect1, btnSelect2, btnSelect3};
    for (int i = 0; i < 3; ++i)
        if (buttons[i]) buttons[i]->onClick.AddListener([this, n = i + 1] { SelectSlot(n); });
}

void ManageShipsAdapter::SellShip() {
    engine::Button* buttons[3] = {btnSell1, btnSell2, btnSell3};
    for (int i = 0; i < 3; ++i)
        if (buttons[i]) buttons[i]->onClick.AddListener([this, n = i + 1] { Sell(n); });
}

// The store is written before the redraw because LoadShips reads the selection back from there to
// place the marker.
void ManageShipsAdapter::SelectSlot(int n) {
    PersistentStore::SetInt(keys::kPrefabId, n);
    RefreshFleet();
}

// For example, with slots {"a", "", "b"} a selection of 2 becomes 1, while 3 stays 3. A selection
// outside 1 to 3 is treated like an empty slot, so 0 also gives 1 here.
int ManageShipsAdapter::ValidSelection(int selected, const std::array<std::string, 3>& slots) {
    if (selected >= 1 && selected <= 3 && !slots[selected - 1].empty()) return selected;
    for (int n = 1; n <= 3; ++n)
        if (n != selected && !slots[n - 1].empty()) return n;
    return 0;
}

// Works on the slots as they are in the store now, but on the prices of the last LoadCostShip. It
// does not redraw; the caller has to do that after a true result.
bool ManageShipsAdapter::SellSlot(int n) {
    if (n < 1 || n > 3) return false;
    std::array<std::string, 3> slots = {PersistentStore::GetString(keys::kPrefab1),
                                        PersistentStore::GetString(keys::kPrefab2),
                                        PersistentStore::GetString(keys::kPrefab3)};
    bool othersEmpty = true;
    for (int k = 1; k <= 3; ++k)
        if (k != n && !slots[k - 1].empty()) othersEmpty = false;
    if (othersEmpty) {
        PersistentStore::SetInt(keys::kPrefabId, n);
        ShowMessage("This is the only ship");
        return false;
    }
    // Half the prices of the ship's record. A ship the ship file does not
    // know (its record and template gone from the game) can still leave the
    // fleet: it pays nothing, and the player is told so.
    const std::string* silverPrice[3] = {&ship_silver1, &ship_silver2, &ship_silver3};
    const std::string* goldPrice[3] = {&ship_gold1, &ship_gold2, &ship_gold3};
    std::optional<int32_t> silverAt = engine::ElementScan::ParseInt(*silverPrice[n - 1]);
    std::optional<int32_t> goldAt = engine::ElementScan::ParseInt(*goldPrice[n - 1]);
    // Both prices must be readable. With silver "3000" and an unreadable gold price the sale pays
    // nothing at all, not 1500 silver.
    const bool priced = silverAt && goldAt;
    if (!priced)
        Log::Warning("fleet: no price for \"" + slots[n - 1] + "\" in the ship file (silver \"" + *silverPrice[n - 1] +
                     "\", gold \"" + *goldPrice[n - 1] + "\"); it is sold for nothing");
    // Silver "1500" and gold "5" pay 750 and 2. The lower bound of 0 keeps a negative price in the
    // file from taking money out of the purse.
    int silverBack = priced ? std::max(0, *silverAt / 2) : 0;
    int goldBack = priced ? std::max(0, *goldAt / 2) : 0;
    i_silver = purse::Add(PersistentStore::GetInt(keys::kSilver), silverBack);
    i_gold = purse::Add(PersistentStore::GetInt(keys::kGold), goldBack);

    // The local copy is emptied first so that ValidSelection judges the fleet as it will be after
    // the sale. Selling the selected slot 1 of three moves the selection to 2; selling slot 3
    // leaves it at 1.
    slots[n - 1].clear();
    int selected = ValidSelection(PersistentStore::GetInt(keys::kPrefabId), slots);

    // The slot, the purse and the selection change together or not at all.
    {
        // The batch lives just for this block, so it has ended before a message is shown.
        PersistentStore::Batch batch;
        PersistentStore::SetString(keys::ShipSlot(n), "");
        PersistentStore::SetInt(keys::kSilver, i_silver);
        PersistentStore::SetInt(keys::kGold, i_gold);
        if (selected != PersistentStore::GetInt(keys::kPrefabId)) PersistentStore::SetInt(keys::kPrefabId, selected);
    }
    if (!priced) ShowMessage("Ship sold for nothing");
    return true;
}

// Prepares the question and leaves the sale to the confirm handler. Nothing is written to the
// store here, except through SellSlot when the only ship is refused.
void ManageShipsAdapter::Sell(int n) {
    if (n < 1 || n > 3) return;
    ReadSlots();
    bool othersEmpty = true;
    for (int k = 1; k <= 3; ++k)
        if (k != n && !Slots()[k - 1]->empty()) othersEmpty = false;
    // The only ship is refused at once: there is nothing to ask.
    if (othersEmpty) {
        // SellSlot makes the same check, selects this ship and shows the message, so the refusal
        // is handled in one place.
        SellSlot(n);
        return;
    }
    // The question names what the sale pays: nothing for a ship without known prices.
    const std::string& ship = *Slots()[n - 1];
    const std::string* silverPrice[3] = {&ship_silver1, &ship_silver2, &ship_silver3};
    const std::string* goldPrice[3] = {&ship_gold1, &ship_gold2, &ship_gold3};
    std::optional<int32_t> silverAt = engine::ElementScan::ParseInt(*silverPrice[n - 1]);
    std::optional<int32_t> goldAt = engine::ElementScan::ParseInt(*goldPrice[n - 1]);
    // The amounts are worked out by the same rule as in SellSlot. The two must be changed
    // together, or the question would name a different sum from the one paid.
    const bool priced = silverAt && goldAt;
    int silverBack = priced ? std::max(0, *silverAt / 2) : 0;
    int goldBack = priced ? std::max(0, *goldAt / 2) : 0;
    int silverAfter = PriceText::After(PersistentStore::GetInt(keys::kSilver), silverBack);
    int goldAfter = PriceText::After(PersistentStore::GetInt(keys::kGold), goldBack);

    engine::Image* imgs[3] = {go_img1, go_img2, go_img3};
    engine::Text* types[3] = {txtType1, txtType2, txtType3};
    std::string picture = imgs[n - 1] ? imgs[n - 1]->spritePath() : "";
    // Without a type text on the card, the question falls back to the ship's stored name.
    std::string type = types[n - 1] ? types[n - 1]->text : ship;
    std::string question = textformat::FillIn(loc_.TextOr(TextTables::UI, "ConfirmSell", "{ship}?"),
                                              {{"ship", type},
                                               {"price", PriceText::Price(loc_, silverBack, goldBack)},
                                               {"purse", PriceText::Price(loc_, silverAfter, goldAfter)}});
    // The handler runs later, so it captures ship by value: the name is copied out of the slot
    // member, which a redraw may overwrite while the question is open. Comparing that copy with
    // the store shows whether slot n still holds the same ship.
    confirm_.Ask(picture, question, loc_.TextOr(TextTables::UI, "Sell", "Sell"),
                 loc_.TextOr(TextTables::UI, "Cancel", "Cancel"), [this, n, ship] {
                     // The fleet may have changed under the question; only the ship asked about is sold.
                     if (PersistentStore::GetString(keys::ShipSlot(n)) != ship) return;
                     // The sale can still be refused here, if the other ships have left the fleet
                     // since the question was asked.
                     if (!SellSlot(n)) return;
                     RefreshFleet();
                     CheckIdShip();
                     // The status display shows the purse too, so it is refreshed after the store
                     // has the new amounts. It may be absent from the scene.
                     if (auto* status = FindPanel<CanvasUIData>("CanvasUI")) status->RefreshStatus();
                 });
}

// Moves a selection that points at an empty slot to an occupied one. After a normal sale SellSlot
// has already done so, and this returns without a second redraw. An empty fleet keeps its stored
// selection, as there is nothing to move to.
void ManageShipsAdapter::CheckIdShip() {
    i_prefab_id = PersistentStore::GetInt(keys::kPrefabId);
    ReadSlots();
    int selected = ValidSelection(i_prefab_id, {s_prefab1, s_prefab2, s_prefab3});
    if (selected == i_prefab_id || selected == 0) return;
    PersistentStore::SetInt(keys::kPrefabId, selected);
    RefreshFleet();
}

std::string ManageShipsAdapter::LocalizeTypeShip(const std::string& type) { return loc_.LookupShipType(type); }

std::string ManageShipsAdapter::LocalizeMessage(const std::string& s) { return loc_.Lookup(TextTables::Message, s); }

// The English sentence passed in is itself the key into the message table, so rewording it at a
// call also needs the table's key changed.
void ManageShipsAdapter::ShowMessage(const std::string& s) {
    PanelParts::ShowMessageBox(kOwner, kMsgBox, kMsgText, LocalizeMessage(s));
}
