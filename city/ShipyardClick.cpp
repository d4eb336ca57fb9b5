/*
 * Fills the shipyard's detail sheet with one ship and colours its figures against the ship in the
 * current fleet slot. A click, or ShowDetail called from outside, runs GetShipDetail, which stores
 * the choice, writes the sheet, calls CompareWithCurrent and has the list refresh its cards. The
 * comparison reads the s_ fields just filled, so it has to come after them.
 */
#include "city/ShipyardClick.h"

#include "city/ShipyardAdapter.h"
#include "core/ShipTable.h"
#include "core/StoreKeys.h"
#include "engine/ui/Text.h"
#include "panels/PanelParts.h"

REGISTER_COMPONENT(ShipyardClick);

using engine::GameObject;

namespace {
engine::Text* Detail(const char* name) { return PanelParts::TextAt("ShipyardClick", name); }
}  // namespace

void ShipyardClick::Start() {
    loc_.ReadLangfile();
    engine::Transform* parent = transform()->parent();
    auto* id = parent ? PanelParts::ChildText("ShipyardClick", parent->gameObject, "t_id") : nullptr;
    // The ship's number comes from the "t_id" text beside the button, which ShipyardAdapter fills
    // when it creates the item; it must be there before this runs.
    index = PanelParts::ParseDecimal("shipyard item id", id ? id->text : "");
    g_type = Detail("g_type");
    g_health = Detail("g_health");
    g_speed = Detail("g_speed");
    g_ballista = Detail("g_ballista");
    g_catapult = Detail("g_catapult");
    g_scorpio = Detail("g_scorpio");
    g_silver = Detail("g_silver");
    g_gold = Detail("g_gold");
    if (GameObject* img = GameObject::Find("g_img")) g_img = img->GetComponent<engine::Image>();
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("ShipyardClick: \"" + gameObject->Path() + "\" has no button");
        return;
    }
    button->onClick.AddListener([this] { GetShipDetail(index); });
    // Set before the call below, which would otherwise return at once. An item without a button
    // never gets here, so ShowDetail does nothing on it.
    b_looked = true;
    // Only the card the shipyard opens on fills the sheet, so it opens on the next ship to buy.
    if (index == engine::PersistentStore::GetInt(keys::kShipId)) GetShipDetail(index);
}

void ShipyardClick::GetShipDetail(int idx) {
    if (!b_looked) return;  // not started yet: the sheet's texts are not known
    bool found = false;
    shiptable::ForEach([&](const engine::ElementScan& scan) {
        // This return skips one row, not the rest of the scan.
        if (PanelParts::ParseDecimal("ship id", scan.Attr("id").value_or("")) != idx) return;
        // Stored before RefreshCards runs, since that reads the key to decide which card gets the
        // frame.
        engine::PersistentStore::SetInt(keys::kShipId, idx);
        s_type = LocalizeTypeShip(scan.Attr("type").value_or(""));
        s_health = scan.Attr("health").value_or("");
        s_speed = scan.Attr("speed").value_or("");
        s_ballista = scan.Attr("ballista").value_or("");
        s_catapult = scan.Attr("catapult").value_or("");
        s_scorpio = scan.Attr("scorpio").value_or("");
        s_silver = scan.Attr("silver").value_or("");
        s_gold = scan.Attr("gold").value_or("");
        std::pair<engine::Text*, const std::string*> shown[] = {
            {g_type, &s_type},         {g_health, &s_health},     {g_speed, &s_speed},   {g_ballista, &s_ballista},
            {g_catapult, &s_catapult}, {g_scorpio, &s_scorpio},   {g_silver, &s_silver}, {g_gold, &s_gold}};
        for (auto& [text, value] : shown)
            if (text) text->SetText(*value);
        if (g_img) g_img->SetSprite(scan.Attr("path_ico").value_or(""));
        found = true;
    });
    // An id that is not in the ship file leaves the stored choice and the sheet as they were.
    if (!found) return;
    CompareWithCurrent();
    if (engine::GameObject* list = engine::GameObject::Find("CanvasShipyard/Panel/Panel/ScrollView"))
        if (auto* yard = list->GetComponent<ShipyardAdapter>()) yard->RefreshCards();
}

void ShipyardClick::CompareWithCurrent() {
    const int slot = engine::PersistentStore::GetInt(keys::kPrefabId);
    // A slot outside 1 to 3 gives an empty name, which matches no ship below: the current ship's
    // column is blanked and the figures keep the neutral colour.
    const std::string current = slot >= 1 && slot <= 3 ? engine::PersistentStore::GetString(keys::ShipSlot(slot)) : "";
    std::string type, health, speed, ballista, catapult, scorpio;
    shiptable::ForEach([&](const engine::ElementScan& scan) {
        // The test for empty keeps a ship whose prefab is blank in the file from passing as the
        // current one.
        if (current.empty() || scan.Attr("prefab") != current) return;
        type = LocalizeTypeShip(scan.Attr("type").value_or(""));
        health = scan.Attr("health").value_or("");
        speed = scan.Attr("speed").value_or("");
        ballista = scan.Attr("ballista").value_or("");
        catapult = scan.Attr("catapult").value_or("");
        scorpio = scan.Attr("scorpio").value_or("");
    });
    auto set = [](const char* path, const std::string& value) {
        engine::GameObject* go = engine::GameObject::Find(std::string("CanvasShipyard/Panel/Panel/Detail/") + path);
        if (auto* t = go ? go->GetComponent<engine::Text>() : nullptr) t->SetText(value);
    };
    set("c_head", loc_.TextOr(TextTables::UI, "YourShip", ""));
    set("c_type", type);
    const engine::Color kInk{0.165f, 0.102f, 0.047f, 1}, kBetter{0.13f, 0.45f, 0.13f, 1}, kWorse{0.65f, 0.15f, 0.1f, 1};
    std::pair<engine::Text*, std::pair<const std::string*, std::string>> figures[] = {
        {g_health, {&s_health, health}}, {g_speed, {&s_speed, speed}}, {g_ballista, {&s_ballista, ballista}},
        {g_catapult, {&s_catapult, catapult}}, {g_scorpio, {&s_scorpio, scorpio}}};
    // Paired with figures by index, so both arrays must keep the same order and length.
    const char* columns[] = {"c_health", "c_speed", "c_ballista", "c_catapult", "c_scorpio"};
    for (size_t i = 0; i < std::size(figures); ++i) {
        auto& [text, pair] = figures[i];
        set(columns[i], pair.second);
        // The current ship's value is already written by now; only the colouring needs the shown
        // ship's text.
        if (!text) continue;
        std::optional<float> shown = engine::ElementScan::ParseFloat(*pair.first);
        std::optional<float> mine = engine::ElementScan::ParseFloat(pair.second);
        engine::Color colour = kInk;
        // Health 120 against 100 turns green, 80 against 100 red. Equal figures, or one that is
        // not a number, stay in the ink colour, which is set each time so that no colour remains
        // from the ship shown before.
        if (shown && mine && *shown > *mine) colour = kBetter;
        if (shown && mine && *shown < *mine) colour = kWorse;
        text->SetColor(colour);
    }
}
