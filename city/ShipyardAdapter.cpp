#include "city/ShipyardAdapter.h"

#include <algorithm>

#include "city/PriceText.h"
#include "city/ShipyardClick.h"
#include "core/ShipTable.h"
#include "core/StoreKeys.h"
#include "panels/PanelParts.h"
#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(ShipyardAdapter);

using engine::GameObject;
using engine::PersistentStore;

namespace {
constexpr const char* kOwner = "ShipyardAdapter";

bool InFleet(const std::string& prefab) {
    for (int n = 1; n <= 3; ++n)
        if (!prefab.empty() && PersistentStore::GetString(keys::ShipSlot(n)) == prefab) return true;
    return false;
}

bool FleetFull() {
    for (int n = 1; n <= 3; ++n)
        if (PersistentStore::GetString(keys::ShipSlot(n)).empty()) return false;
    return true;
}

// The state colours: owned in green, within reach in blue, out of reach in red.
const engine::Color kOwned{0.16f, 0.42f, 0.16f, 1};
const engine::Color kAffordable{0.12f, 0.27f, 0.5f, 1};
const engine::Color kLocked{0.6f, 0.14f, 0.1f, 1};
}  // namespace

void ShipyardAdapter::Start() {
    loc_.ReadLangfile();
    GameObject* content = PanelParts::Find(kOwner, kContent);
    if (!content) return;
    shiptable::ForEach([&](const engine::ElementScan& scan) {
        if (scan.Attr("shipyard") != "true") return;
        std::string id = scan.Attr("id").value_or("");
        int number = PanelParts::ParseDecimal("ship id", id);
        GameObject* item = PanelParts::AddItem(kOwner, kItemTemplate, content, "ItemShip" + std::to_string(number));
        if (!item) return;
        if (auto* t = PanelParts::ChildText(kOwner, item, "t_id")) {
            t->SetText(id);
            t->enabled = false;
        }
        if (auto* img = PanelParts::ChildImage(kOwner, item, "btn")) img->SetSprite(scan.Attr("path_ico").value_or(""));
        // The item's caption, when its template has one.
        if (engine::Transform* caption = item->transform->Find("t_type"))
            if (auto* t = caption->gameObject->GetComponent<engine::Text>())
                t->SetText(loc_.LookupShipType(scan.Attr("type").value_or("")));
        Card card{number, scan.Attr("prefab").value_or(""), 0, 0, item};
        // A card without prices can be shown but says nothing about paying for it.
        card.silver = engine::ElementScan::ParseInt(scan.Attr("silver").value_or("")).value_or(-1);
        card.gold = engine::ElementScan::ParseInt(scan.Attr("gold").value_or("")).value_or(-1);
        cards_.push_back(card);
    });
    PanelParts::ScrollToTop(gameObject);
    // The sheet opens on the first ship not yet owned (its card shows it when it starts).
    PersistentStore::SetInt(keys::kShipId, OpeningShip());
    RefreshCards();
}

int ShipyardAdapter::OpeningShip() {
    int first = -1, opening = -1;
    shiptable::ForEach([&](const engine::ElementScan& scan) {
        if (scan.Attr("shipyard") != "true") return;
        int id = PanelParts::ParseDecimal("ship id", scan.Attr("id").value_or(""));
        if (first < 0) first = id;
        if (opening < 0 && !InFleet(scan.Attr("prefab").value_or(""))) opening = id;
    });
    return opening >= 0 ? opening : first;
}

void ShipyardAdapter::RefreshCards() {
    const int chosen = PersistentStore::GetInt(keys::kShipId);
    const int silver = PersistentStore::GetInt(keys::kSilver);
    const int gold = PersistentStore::GetInt(keys::kGold);
    const bool full = FleetFull();
    for (const Card& card : cards_) {
        if (GameObject* frame = PanelParts::Child(kOwner, card.item, "img_select")) frame->SetActive(card.id == chosen);
        auto* state = PanelParts::ChildText(kOwner, card.item, "p_state/t_state");
        if (!state) continue;
        std::string text;
        engine::Color colour = kLocked;
        if (InFleet(card.prefab)) {
            text = loc_.TextOr(TextTables::UI, "ShipOwned", "");
            colour = kOwned;
        } else if (card.silver < 0 || card.gold < 0) {
            text = "";
        } else if (card.silver <= silver && card.gold <= gold) {
            text = full ? loc_.TextOr(TextTables::UI, "FleetFull", "") : loc_.TextOr(TextTables::UI, "ShipAffordable", "");
            colour = full ? kLocked : kAffordable;
        } else {
            text = textformat::FillIn(loc_.TextOr(TextTables::UI, "ShipShort", "{missing}"),
                                      {{"missing", PriceText::Missing(loc_, silver, gold, card.silver, card.gold)}});
        }
        state->SetText(text);
        state->SetColor(colour);
        if (GameObject* plate = PanelParts::Child(kOwner, card.item, "p_state")) plate->SetActive(!text.empty());
    }
}

void ShipyardAdapter::OpenOnFirstNotOwned() {
    int opening = OpeningShip();
    for (size_t i = 0; i < cards_.size(); ++i) {
        if (cards_[i].id != opening) continue;
        engine::Transform* btn = cards_[i].item ? cards_[i].item->transform->Find("btn") : nullptr;
        auto* click = btn ? btn->gameObject->GetComponent<ShipyardClick>() : nullptr;
        PersistentStore::SetInt(keys::kShipId, opening);
        if (click) click->ShowDetail(opening);
        // The card before it stays in view too, so the way along the line reads at a glance.
        ScrollTo(i > 0 ? i - 1 : 0);
    }
    RefreshCards();
}

void ShipyardAdapter::ScrollTo(size_t index) {
    auto* scroll = GetComponent<engine::ScrollRect>();
    if (!scroll || cards_.size() < 2) return;
    // Cards are of one height: the chosen one comes to the top, as far as the list goes.
    scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(index) / static_cast<float>(cards_.size() - 1));
}

void ShipyardAdapter::Update() {
    // Each time the panel opens it shows the next ship to buy, with the purse and fleet of now.
    GameObject* panel = GameObject::Find(kPanel);
    bool shown = panel && PanelSwitch::IsShown(panel);
    if (shown && !b_shown) OpenOnFirstNotOwned();
    b_shown = shown;
}
