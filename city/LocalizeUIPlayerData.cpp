/*
 * Labels one fleet list item from the UI text table when it starts. Its texts are looked up below
 * its own object, not by a scene path, so each item labels itself however many the list holds.
 */
#include "city/LocalizeUIPlayerData.h"

#include "panels/PanelParts.h"

REGISTER_COMPONENT(LocalizeUIPlayerData);

void LocalizeUIPlayerData::Start() {
    loc_.ReadLangfile();
    if (auto* sell = PanelParts::ChildText("LocalizeUIPlayerData", gameObject, "btnSell/Text")) sell->SetText(LocalizeText("Sell"));
    if (auto* select = PanelParts::ChildText("LocalizeUIPlayerData", gameObject, "btnSelect/Text"))
        select->SetText(LocalizeText("Select"));
    // The two coins under the type are what the ship fetches when sold.
    if (engine::Transform* label = transform()->Find("t_saleLabel"))
        if (auto* t = label->gameObject->GetComponent<engine::Text>()) t->SetText(LocalizeText("SaleValue"));
}

std::string LocalizeUIPlayerData::LocalizeText(const std::string& s) { return loc_.Lookup(TextTables::UI, s); }
