#pragma once
// What the device tells the game: its language, network, a way to open store
// addresses, and the user data folder.
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Platform {
public:
    // The device language as an English language name ("English", "Russian").
    static std::string DeviceLanguage();
    static void SetDeviceLanguage(const std::string& name);
    // "ru_RU.UTF-8" -> "Russian", "pt_BR" -> "Portuguese"; an English name in any case or with a
    // country ("german", "German_Germany.1252") -> "German"; "" for C/POSIX or unknown codes.
    static std::string LanguageFromLocale(const std::string& locale);
    // The English name of a language given by name or locale as above; the text itself when unknown.
    static std::string LanguageName(const std::string& text);
    // From LC_ALL, LC_MESSAGES, LANG; "English" when none maps.
    static std::string LanguageFromEnvironment();

    static NetworkReachability internetReachability();
    static void SetReachability(NetworkReachability r);

    // Hands the address to the desktop's opener; every address is also logged.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedURLs();
    // Set by the window layer; without it addresses are only logged.
    static void SetUrlOpener(void (*opener)(const std::string&));

    // User data folder (capture tools, ...). Created on demand.
    static std::string DataPath();
    static void SetDataPath(const std::string& path);
};

}  // namespace engine
