/*
 * Makes the clicked mission the current one: its city and target go into the store, its item gets
 * the frame, and its description appears on the sheet. The mission's number comes from the hidden
 * t_id text that MissionAdapter fills in, so that must have happened before Start runs.
 */
#include "city/MissionClick.h"

#include "city/MissionAdapter.h"
#include "core/StoreKeys.h"
#include "panels/PanelParts.h"

REGISTER_COMPONENT(MissionClick);

using engine::PersistentStore;

void MissionClick::Start() {
    s_langfile = PersistentStore::GetString(keys::kLangfile);
    engine::Transform* parent = transform()->parent();
    auto* id = parent ? PanelParts::ChildText("MissionClick", parent->gameObject, "t_id") : nullptr;
    index = PanelParts::ParseDecimal("mission item id", id ? id->text : "");
    t_text = PanelParts::TextAt("MissionClick", "t_text");
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("MissionClick: \"" + gameObject->Path() + "\" has no button");
        return;
    }
    // The handler reads index at the time of the click, not now.
    button->onClick.AddListener([this] { GetMissionDetail(index); });
}

void MissionClick::GetMissionDetail(int idx) {
    bool found = false;
    engine::ElementScan list(MissionAdapter::kMissionList);
    while (list.Next()) {
        if (list.IsEnd() || list.Name() != "mission") continue;
        // Ids are compared as numbers, so "07" and "7" name the same mission.
        if (PanelParts::ParseDecimal("mission id", list.Attr("id").value_or("")) != idx) continue;
        s_xmlfolder = list.Attr("xmlfolder").value_or("");
        s_city = list.Attr("go_city").value_or("");
        s_target = list.Attr("target").value_or("");
        found = true;
    }
    // An unknown id leaves the stored mission and the frame as they were.
    if (!found) return;
    {
        PersistentStore::Batch batch;  // the city and target of one mission, never of two
        PersistentStore::SetString(keys::kMissionCity, s_city);
        PersistentStore::SetString(keys::kMissionTarget, s_target);
    }
    MissionAdapter::MarkChosen(idx);

    // The description comes last, so the choice is already stored when the text file is opened.
    engine::ElementScan texts(MissionAdapter::TextFile(s_xmlfolder, s_langfile));
    while (texts.Next()) {
        if (texts.IsEnd() || texts.Name() != "mission") continue;
        if (PanelParts::ParseDecimal("mission text id", texts.Attr("id").value_or("")) != idx) continue;
        if (t_text) t_text->SetText(texts.Attr("text").value_or(""));
    }
}
