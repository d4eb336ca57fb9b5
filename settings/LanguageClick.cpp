/*
 * Turns a click on one item of the language list into the player's stored language. Start takes
 * the item's number from the text beside the button and hooks the button up; a click then scans
 * the language list for that number, stores the matching name, has Localization select it and
 * loads the map. A missing text, number or button logs an error and ends the setup early, so no
 * listener is added.
 */
#include "settings/LanguageClick.h"

#include "core/Localization.h"
#include "core/Names.h"
#include "core/StoreKeys.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "settings/LanguageAdapter.h"

REGISTER_COMPONENT(LanguageClick);

using engine::GameObject;
using engine::Log;

void LanguageClick::Start() {
    engine::Transform* parent = gameObject->transform->parent();
    engine::Transform* t = parent ? parent->Find("t_id") : nullptr;
    go_id = t ? t->gameObject : nullptr;
    auto* text = go_id ? go_id->GetComponent<engine::Text>() : nullptr;
    if (!text) {
        Log::Error("LanguageClick: \"" + gameObject->Path() + "\" has no sibling text \"t_id\"");
        return;
    }
    text->enabled = true;
    s_id = text->text;
    text->enabled = false;
    std::optional<int> number = LanguageAdapter::ParseId(s_id);
    if (!number) {
        Log::Error("LanguageClick: the item id \"" + s_id + "\" is not a number");
        return;
    }
    index = *number;
    myselfButton = gameObject->GetComponent<engine::Button>();
    if (!myselfButton) {
        Log::Error("LanguageClick: \"" + gameObject->Path() + "\" is not a button");
        return;
    }
    myselfButton->onClick.AddListener([this] { GetLanguageDetail(index); });
}

void LanguageClick::GetLanguageDetail(int idx) {
    engine::ElementScan reader(Localization::languageList);
    while (reader.Next()) {
        if (reader.IsEnd() || reader.Name() != "language") continue;
        s_id1 = reader.Attr("id").value_or("");
        // An id that is not a number parses to nothing, which never equals idx, so that entry is
        // skipped; "07" and "7" both match 7.
        if (LanguageAdapter::ParseId(s_id1) != idx) continue;
        s_name = reader.Attr("name").value_or("");
        engine::PersistentStore::SetString(keys::kLanguage, s_name);
        GameObject* manager = GameObject::Find("SystemManager");
        if (auto* localization = manager ? manager->GetComponent<Localization>() : nullptr)
            localization->SelectLang();
        else
            Log::Error("LanguageClick: no Localization on \"SystemManager\"");
        engine::SceneManager::LoadScene(scenes::kMap);
    }
}
