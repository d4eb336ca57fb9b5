#include "core/Localization.h"

REGISTER_COMPONENT(Localization);

using engine::PersistentStore;

void Localization::Start() { SelectLang(); }

void Localization::SelectLang() {
    currLang = PersistentStore::GetString("language");
    std::string candidate = currLang;
    if (candidate.empty()) {
        sys_lang = engine::Platform::DeviceLanguage();
        candidate = sys_lang;
    }
    s_lang = SetLanguage(candidate);
    if (!matched_ && candidate != defaultLanguage) {
        // No file for this language: fall back rather than leave "langfile"
        // empty, which would make the start-up reload repeat for ever.
        engine::Log::Warning("language \"" + candidate + "\" is not in the language list; using " +
                             defaultLanguage);
        s_lang = SetLanguage(defaultLanguage);
    }
    if (!matched_) engine::Log::Error("the language list has no entry \"" + defaultLanguage + "\"");
    PersistentStore::SetString("language", s_lang);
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
            PersistentStore::SetString("langfile", s_namefile);
        }
    }
    return s;
}
