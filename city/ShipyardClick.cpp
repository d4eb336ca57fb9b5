/*
 * Turns a press on a shipyard item into a filled detail sheet and a stored ship choice. Start
 * takes the ship id from the item, looks up the sheet's texts, wires the button and shows ship 0.
 * GetShipDetail scans the ship file again on each call, and all items write to the same sheet and
 * the same store key.
 */
#include "city/ShipyardClick.h"

#include "city/PanelParts.h"
#include "city/ShipyardAdapter.h"
#include "core/StoreKeys.h"

REGISTER_COMPONENT(ShipyardClick);

using engine::GameObject;

namespace {
engine::Text* Detail(const char* name) { return PanelParts::TextAt("ShipyardClick", name); }
}  // namespace

void ShipyardClick::Start() {
    loc_.ReadLangfile();
    engine::Transform* parent = transform()->parent();
    // The id label is looked up under this object's parent, where ShipyardAdapter put the ship id.
    auto* id = parent ? PanelParts::ChildText("ShipyardClick", parent->gameObject, "t_id") : nullptr;
    index = PanelParts::ParseDecimal("shipyard item id", id ? id->text : "");
    g_type = Detail("g_type");
    g_health = Detail("g_health");
    g_speed = Detail("g_speed");
    g_ballista = Detail("g_ballista");
    g_catapult = Detail("g_catapult");
    g_scorpio = Detail("g_scorpio");
    g_silver = Detail("g_silver");
    g_gold = Detail("g_gold");
    // Looked up directly, not through PanelParts, so a sheet without a picture logs nothing.
    if (GameObject* img = GameObject::Find("g_img")) g_img = img->GetComponent<engine::Image>();
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("ShipyardClick: \"" + gameObject->Path() + "\" has no button");
        return;
    }
    button->onClick.AddListener([this] { GetShipDetail(index); });
    // If the file has a ship 0, this also stores it as the chosen ship, replacing an earlier
    // choice.
    GetShipDetail(0);
}

// An id the file does not hold leaves both the sheet and the stored choice as they were.
void ShipyardClick::GetShipDetail(int idx) {
    engine::ElementScan scan(ShipyardAdapter::kShipFile);
    while (scan.Next()) {
        if (scan.IsEnd() || scan.Name() != "ship") continue;
        // Each id on the way is parsed, so one malformed id throws even when another ship is
        // wanted. The scan does not stop at a match; with duplicate ids the last one stays on the
        // sheet.
        if (PanelParts::ParseDecimal("ship id", scan.Attr("id").value_or("")) != idx) continue;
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
    }
}
