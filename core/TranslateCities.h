#pragma once
// City-name translations from "Font/langCities", one table for the whole run,
// built on first use from the device language (the stored "language" plays no
// part here).
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/xml/XmlDocument.h"

class TranslateCities {
public:
    static inline const std::string defaultLanguage = "English";
    static inline const std::string documentPath = "Font/langCities";

    // The shared instance; the first call builds it. A failed build (missing or
    // broken document) passes its DataError on and the next call tries again.
    static TranslateCities& Instance();
    // Drops the shared table so the next Instance() builds it again.
    static void Reset();

    // Fills Strings from the child of the root named language.
    void setLanguage(const engine::XmlDocument& xml, const std::string& language);
    // "" (and an error line) for a name the table lacks.
    std::string getString(const std::string& name) const;

    std::map<std::string, std::string> Strings;

private:
    TranslateCities();
    static inline std::unique_ptr<TranslateCities> instance;
    static inline std::mutex padlock;
};
