#include "core/Localization.h"

#include "core/StoreKeys.h"

#include <algorithm>
#include <vector>

REGISTER_COMPONENT(Localization);

using engine::PersistentStore;

void Localization::Start() { SelectLang(); }

void Localization::SelectLang() {
    currLang = PersistentStore::GetString(keys::kLanguage);
    sys_lang = engine::Platform::DeviceLanguage();
    // The stored choice, then the device language, then English: a player whose
    // stored language was dropped from the list keeps the device's language.
    std::vector<std::string> candidates;
    for (const std::string& name : {currLang, sys_lang, defaultLanguage})
        if (!name.empty() && std::find(candidates.begin(), candidates.end(), name) == candidates.end())
            candidates.push_back(name);
    for (const std::string& candidate : candidates) {
        s_lang = SetLanguage(candidate);
        if (matched_) break;
        engine::Log::Warning("language \"" + candidate + "\" is not in the language list");
    }
    if (!matched_) {
        // Nothing to store: "language" only ever holds a name the list has.
        engine::Log::Error("the language list has no entry \"" + defaultLanguage + "\"");
        return;
    }
    PersistentStore::SetString(keys::kLanguage, s_lang);
}

std::string Localization::SetLanguage(const std::string& name) {
    matched_ = false;
    engine::ElementScan reader(languageList);
    while (reader.Next()) {
        if (reader.IsEnd() || reader.Name() != "language") continue;
        std::optional<std::string> n = reader.Attr("name");
        std::optional<std::string> f = reader.Attr("namefile");
        s_name = n.value_or("");
        s_namefile = f.value_or("");
        if (n && *n == name) {
            s = *n;
            matched_ = true;
            PersistentStore::SetString(keys::kLangfile, s_namefile);
        }
    }
    return s;
}
