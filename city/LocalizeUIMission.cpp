/*
 * Reads the language table at start, then labels the Find button and puts a hint on the detail
 * sheet.
 */
#include "city/LocalizeUIMission.h"

#include "panels/PanelParts.h"

REGISTER_COMPONENT(LocalizeUIMission);

void LocalizeUIMission::Start() {
    loc_.ReadLangfile();
    std::string text = LocalizeText("FindMission");
    if (auto* t = PanelParts::TextAt("LocalizeUIMission", "CanvasMission/Panel/Panel/Detail/btnFind/Text")) t->SetText(text);
    // Until a mission is tapped the sheet tells the player what to do.
    engine::GameObject* sheet = engine::GameObject::Find("CanvasMission/Panel/Panel/Detail/t_text");
    auto* hint = sheet ? sheet->GetComponent<engine::Text>() : nullptr;
    // Only an empty sheet gets the hint, so mission text that is already there is not overwritten.
    if (hint && hint->text.empty()) hint->SetText(LocalizeText("ChooseMission"));
}

std::string LocalizeUIMission::LocalizeText(const std::string& s) { return loc_.Lookup(TextTables::UI, s); }
