/*
 * Start copies the language, city and level from the store, and the active scene picks the filter
 * for BuildList; in a scene that is neither map nor city nothing is built. BuildList walks the
 * mission file, drops entries by level, city and completion, and gives each remaining one an item
 * whose title LocalizeTitle reads from that mission's own text file. Later changes in the store do
 * not alter a list already built.
 */
#include "city/MissionAdapter.h"

#include "city/CanvasUI.h"
#include "city/PanelParts.h"
#include "core/StoreKeys.h"

REGISTER_COMPONENT(MissionAdapter);

using engine::GameObject;
using engine::PersistentStore;

namespace {
constexpr const char* kOwner = "MissionAdapter";
}

void MissionAdapter::Start() {
    s_langfile = PersistentStore::GetString(keys::kLangfile);
    s_gomap = PersistentStore::GetString(keys::kGomap);
    i_level = PersistentStore::GetInt(keys::kLevel);
    std::string scene = engine::SceneManager::ActiveSceneName();
    if (scene == CanvasUI::kMapScene) BuildList(false);
    else if (scene == CanvasUI::kCityScene) BuildList(true);
}

void MissionAdapter::BuildList(bool cityOnly) {
    GameObject* content = PanelParts::Find(kOwner, kContent);
    engine::ElementScan scan(kMissionList);
    while (scan.Next()) {
        if (scan.IsEnd() || scan.Name() != "mission") continue;
        std::string id = scan.Attr("id").value_or("");
        // A missing or malformed id or level throws, so such a record stops the build instead of
        // being skipped.
        int number = PanelParts::ParseDecimal("mission id", id);
        int level = PanelParts::ParseDecimal("level of mission " + id, scan.Attr("level").value_or(""));
        // The required level itself is enough: a mission of level 3 is listed from player level 3
        // on.
        if (i_level < level) continue;
        std::string name = scan.Attr("name").value_or("");
        std::string city = scan.Attr("go_city").value_or("");
        std::string target = scan.Attr("target").value_or("");
        // LocalizeTitle builds its file path from this member, so it has to be set before the
        // title is requested.
        s_xmlfolder = scan.Attr("xmlfolder").value_or("");
        // An empty target names no key; such a mission is never completed.
        bool dead = !target.empty() && PersistentStore::GetString(keys::Beaten(target)) == keys::kDead;
        if (cityOnly && city != s_gomap) continue;
        // A completed mission is never shown, so it is never built either.
        if (dead) continue;
        GameObject* item = PanelParts::AddItem(kOwner, kItemTemplate, content, "ItemMission" + std::to_string(number));
        if (!item) continue;
        if (auto* t = PanelParts::ChildText(kOwner, item, "t_id")) {
            t->SetText(id);
            // Disabled, the text still carries the id, which MissionClick reads from t_id.
            t->enabled = false;
        }
        if (auto* label = PanelParts::ChildText(kOwner, item, "btn/Text")) label->SetText(LocalizeTitle(name));
    }
    PanelParts::ScrollToTop(gameObject);
}

std::string MissionAdapter::LocalizeTitle(const std::string& s_name) {
    engine::ElementScan scan(TextFile(s_xmlfolder, s_langfile));
    while (scan.Next()) {
        if (scan.IsEnd() || scan.Name() != "mission" || scan.Attr("name") != s_name) continue;
        s_title = scan.Attr("title").value_or("");
        s_text = scan.Attr("text").value_or("");
    }
    return s_title;
}
