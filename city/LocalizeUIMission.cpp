#include "city/LocalizeUIMission.h"

#include "city/PanelParts.h"

REGISTER_COMPONENT(LocalizeUIMission);

void LocalizeUIMission::Start() {
    loc_.ReadLangfile();
    std::string text = LocalizeText("FindMission");
    if (auto* t = PanelParts::TextAt("LocalizeUIMission", "CanvasMission/Panel/Panel/Detail/btnFind/Text")) t->SetText(text);
}

std::string LocalizeUIMission::LocalizeText(const std::string& s) { return loc_.Lookup(TextTables::UI, s); }
