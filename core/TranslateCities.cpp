/*
 * Loads one name-to-text map from an XML document and answers lookups from it. The constructor
 * picks the language, setLanguage fills the map and getString reads it. A reference from
 * Instance() dies with Reset(), so it must be fetched again afterwards.
 */
#include "core/TranslateCities.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

TranslateCities& TranslateCities::Instance() {
    std::lock_guard<std::mutex> lock(padlock);
    if (!instance) instance.reset(new TranslateCities());
    return *instance;
}

void TranslateCities::Reset() {
    std::lock_guard<std::mutex> lock(padlock);
    instance.reset();
}

TranslateCities::TranslateCities() {
    std::string language = engine::Platform::DeviceLanguage();
    engine::XmlDocument xml = engine::XmlDocument::Load(documentPath);
    engine::XmlNode root = xml.Root();
    // A device language without its own element falls back to English; if that is missing too,
    // setLanguage logs an error and the map stays empty.
    if (!root || !root.FirstChild(language)) language = defaultLanguage;
    setLanguage(xml, language);
}

void TranslateCities::setLanguage(const engine::XmlDocument& xml, const std::string& language) {
    // Cleared before the search, so an unknown language leaves no texts of the previous one.
    Strings.clear();
    engine::XmlNode root = xml.Root();
    engine::XmlNode lang = root ? root.FirstChild(language) : engine::XmlNode();
    if (!lang) {
        engine::Log::Error("The specified language does not exist: " + language);
        return;
    }
    for (const engine::XmlNode& entry : lang.Children()) {
        std::optional<std::string> name = entry.Attr("name");
        // A repeated name replaces the earlier text instead of failing the whole table.
        if (name) Strings[*name] = entry.Text();
    }
}

std::string TranslateCities::getString(const std::string& name) const {
    auto it = Strings.find(name);
    if (it == Strings.end()) {
        engine::Log::Error("The specified string does not exist: " + name);
        return "";
    }
    return it->second;
}
