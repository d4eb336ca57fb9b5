/*
 * Builds the shipyard's list from the ship file, one item for each ship marked for sale. The scan
 * runs once in Start, and each item carries its ship id in a text that ShipyardClick later reads
 * back.
 */
#include "city/ShipyardAdapter.h"

#include "city/PanelParts.h"

REGISTER_COMPONENT(ShipyardAdapter);

using engine::GameObject;

void ShipyardAdapter::Start() {
    loc_.ReadLangfile();
    GameObject* content = PanelParts::Find("ShipyardAdapter", kContent);
    if (!content) return;
    engine::ElementScan scan(kShipFile);
    while (scan.Next()) {
        // A ship without the "shipyard" attribute is left out too; only the exact value "true"
        // lists it.
        if (scan.IsEnd() || scan.Name() != "ship" || scan.Attr("shipyard") != "true") continue;
        std::string id = scan.Attr("id").value_or("");
        // An id that is not a decimal number throws DataError and ends the build at that ship.
        int number = PanelParts::ParseDecimal("ship id", id);
        GameObject* item = PanelParts::AddItem("ShipyardAdapter", kItemTemplate, content, "ItemShip" + std::to_string(number));
        if (!item) continue;
        if (auto* t = PanelParts::ChildText("ShipyardAdapter", item, "t_id")) {
            t->SetText(id);
            // The id is data for ShipyardClick, not a caption: the text stays readable while its
            // drawing is switched off.
            t->enabled = false;
        }
        if (auto* img = PanelParts::ChildImage("ShipyardAdapter", item, "btn"))
            img->SetSprite(scan.Attr("path_ico").value_or(""));
        // The item's caption, when its template has one.
        if (engine::Transform* caption = item->transform->Find("t_type"))
            if (auto* t = caption->gameObject->GetComponent<engine::Text>())
                t->SetText(loc_.LookupShipType(scan.Attr("type").value_or("")));
    }
    PanelParts::ScrollToTop(gameObject);
}
