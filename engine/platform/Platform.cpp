/*
 * Answers questions about the device from one PlatformState that the Context holds, which the
 * setters overwrite and the getters read. The language is worked out from the environment on first
 * request unless one was set before, and is then kept. Locale text is reduced to its language part
 * and looked up in a fixed table, first by code, then by English name. Addresses are recorded
 * before an opener is looked for, and the data folder is created when its path is asked for.
 */
#include "engine/platform/Platform.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
struct PlatformState {
    std::string language;
    // Separate from the string, so that even an empty name given to SetDeviceLanguage counts as
    // set and stops detection.
    bool languageSet = false;
    NetworkReachability reach = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> urls;
    void (*opener)(const std::string&) = nullptr;
    std::string dataPath;
};
PlatformState& P() { return Context::Get().State<PlatformState>(); }
}  // namespace

namespace {
// English names of the device languages, by their ISO 639 code.
const std::map<std::string, std::string>& LanguageNames() {
    static const std::map<std::string, std::string> names = {
        {"en", "English"}, {"ru", "Russian"}, {"de", "German"}, {"fr", "French"}, {"es", "Spanish"},
        {"it", "Italian"}, {"pt", "Portuguese"}, {"uk", "Ukrainian"}, {"be", "Belarusian"}, {"pl", "Polish"},
        {"tr", "Turkish"}, {"el", "Greek"}, {"ar", "Arabic"}, {"he", "Hebrew"}, {"zh", "Chinese"},
        {"ja", "Japanese"}, {"ko", "Korean"}, {"nl", "Dutch"}, {"sv", "Swedish"}, {"fi", "Finnish"},
        {"cs", "Czech"}, {"hu", "Hungarian"}, {"ro", "Romanian"}, {"bg", "Bulgarian"}, {"da", "Danish"},
        {"no", "Norwegian"}, {"nb", "Norwegian"}, {"kk", "Kazakh"}, {"ka", "Georgian"}, {"hy", "Armenian"},
    };
    return names;
}

std::string Lower(const std::string& s) {
    std::string out;
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the cast.
    for (char ch : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}
}  // namespace

std::string Platform::LanguageFromLocale(const std::string& locale) {
    // The language part: "pt_BR.UTF-8", "de-DE", "sr@latin", and also the English name some systems
    // write there ("German_Germany.1252", "Portuguese (Brazil)").
    size_t end = locale.find_first_of("_.@- (");
    // With no separator, end is npos and substr takes the whole text.
    std::string code = Lower(locale.substr(0, end));
    const auto& names = LanguageNames();
    auto it = names.find(code);
    if (it != names.end()) return it->second;
    // "German_Germany.1252" arrives here as "german", which is no code but equals the lowered name
    // "German".
    for (const auto& [c, name] : names)
        if (Lower(name) == code) return name;
    return std::string();
}

std::string Platform::LanguageName(const std::string& text) {
    std::string name = LanguageFromLocale(text);
    return name.empty() ? text : name;
}

std::string Platform::LanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string name = LanguageFromLocale(v);
        // A value that maps to no language doesn't end the search: LC_ALL=C with LANG=de_DE.UTF-8
        // gives "German".
        if (!name.empty()) return name;
    }
    return "English";
}

std::string Platform::DeviceLanguage() {
    if (!P().languageSet) {
        P().language = LanguageFromEnvironment();
        P().languageSet = true;
    }
    return P().language;
}

void Platform::SetDeviceLanguage(const std::string& name) {
    P().language = name;
    P().languageSet = true;
}

NetworkReachability Platform::internetReachability() { return P().reach; }
void Platform::SetReachability(NetworkReachability r) { P().reach = r; }

void Platform::OpenURL(const std::string& url) {
    // Recorded before the opener check, so OpenedURLs also lists addresses that were never handed
    // on.
    P().urls.push_back(url);
    if (!P().opener) {
        Log::Warning("cannot open " + url + ": this device has no opener for addresses");
        return;
    }
    Log::Info("open URL: " + url);
    P().opener(url);
}

const std::vector<std::string>& Platform::OpenedURLs() { return P().urls; }
void Platform::SetUrlOpener(void (*opener)(const std::string&)) { P().opener = opener; }

std::string Platform::DataPath() {
    if (P().dataPath.empty()) P().dataPath = "galleys-data";
    // With an error_code, create_directories reports failure without throwing, and the path is
    // returned either way.
    std::error_code ec;
    std::filesystem::create_directories(P().dataPath, ec);
    return P().dataPath;
}

void Platform::SetDataPath(const std::string& path) {
    // "saves//" is stored as "saves", while "/" alone stays. An empty path makes DataPath use its
    // default again.
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();  // callers append "/..."
    P().dataPath = p;
}

}  // namespace engine
