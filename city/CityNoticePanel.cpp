/*
 * Finds the named panel, its close button and its optional text by path at start. The button then
 * hides the panel through the pointer kept from that lookup.
 */
#include "city/CityNoticePanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "panels/PanelSwitch.h"

void CityNoticePanel::Start() {
    std::string root = panelName_;
    panel = engine::GameObject::Find(root);
    engine::GameObject* close = engine::GameObject::Find(root + "/Panel/Panel/btnClose");
    btnClose = close ? close->GetComponent<engine::Button>() : nullptr;
    // A missing button is only logged, so the text below is still set.
    if (btnClose) btnClose->onClick.AddListener([this] { Close(); });
    else engine::Log::Error("CityNoticePanel: close button \"" + root + "/Panel/Panel/btnClose\" is missing");
    if (!textName_) return;
    engine::GameObject* go = engine::GameObject::Find(root + "/Panel/Panel/Text");
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    // Panels without a text have returned by now and read no language table.
    loc.ReadLangfile();
    if (text) text->SetText(loc.Lookup(TextTables::UI, textName_));
}

void CityNoticePanel::Close() {
    PanelSwitch::SetMapDragging(true);
    PanelSwitch::Show(panel, false);
}
