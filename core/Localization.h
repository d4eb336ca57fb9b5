#pragma once
#include <string>

#include "engine/Engine.h"

// Chooses the game's language when the strategic map starts: the stored
// "language" if the language list still has it, else the device language,
// else English; writes "language" and "langfile".
class Localization : public engine::Component {
public:
    // Tried last, after the stored and the device language, so "langfile" is never left empty.
    static inline const std::string defaultLanguage = "English";
    static inline const std::string languageList = "XML_Store/XML_localization/langlist";

    std::string sys_lang;    // device language name
    std::string s_lang;      // result of the last selection
    std::string currLang;    // "language" as read
    std::string s;           // name of the last matching list entry
    std::string s_name;      // entry being read
    std::string s_namefile;

    void Start() override;

    void SelectLang();
    // Scans the list; every entry named sys_lang writes its "namefile" to
    // "langfile" at once, so the last one decides. Returns the name found.
    std::string SetLanguage(const std::string& sys_lang);

private:
    bool matched_ = false;  // the last SetLanguage found an entry
};
