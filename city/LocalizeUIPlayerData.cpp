/*
 * Labels the buttons below its own object, so several list items can each carry this component.
 * The language file is read before the lookups that use it.
 */
#include "city/LocalizeUIPlayerData.h"

#include "city/PanelParts.h"

REGISTER_COMPONENT(LocalizeUIPlayerData);

void LocalizeUIPlayerData::Start() {
    loc_.ReadLangfile();
    if (auto* sell = PanelParts::ChildText("LocalizeUIPlayerData", gameObject, "btnSell/Text")) sell->SetText(LocalizeText("Sell"));
    // Each label is checked on its own, so a missing one does not keep the other from being set.
    if (auto* select = PanelParts::ChildText("LocalizeUIPlayerData", gameObject, "btnSelect/Text"))
        select->SetText(LocalizeText("Select"));
}

std::string LocalizeUIPlayerData::LocalizeText(const std::string& s) { return loc_.Lookup(TextTables::UI, s); }
