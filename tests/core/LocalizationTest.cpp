#include <gtest/gtest.h>

#include <cstdlib>

#include "core/LocalizedTable.h"
#include "core/Localization.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/testing/GameHarness.h"
#include "tests/support/HarnessFixture.h"

using engine::LogCapture;
using engine::PersistentStore;
using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

std::string Fixture(const std::string& sub = "") {
    return testsupport::FixturePath("localization" + (sub.empty() ? "" : "/" + sub));
}

HarnessOptions Options(const std::string& device, const std::string& root = Fixture()) {
    return testsupport::Options::Root(root).Language(device);
}

// Runs the map as the app does at start-up; returns how often it was loaded.
int RunMap(GameHarness& h, const LogCapture& log, int frames = 10) {
    h.LoadScene("1_StrategicMap");
    h.Step(frames);
    return log.Count("scene loaded: 1_StrategicMap");
}

}  // namespace

struct StartCase {
    const char* device;
    const char* stored;  // "language" before the start; nullptr = fresh store
    const char* language;
    const char* langfile;
    bool fallback;  // the candidate is not listed
};

TEST(LocalizationTest, StartUpChoosesTheLanguageAndReloadsTheFreshMapOnce) {
    const StartCase cases[] = {
        {"German", nullptr, "German", "german", false},      // listed device language
        {"Russian", nullptr, "Russian", "russian", false},   // duplicate entries: the later one wins
        {"German", "English", "English", "english", false},  // a stored choice wins over the device
        {"Klingon", nullptr, "English", "english", true},    // unlisted device language falls back
        {"German", "Klingon", "German", "german", true},     // an unlisted stored one gives way to the device
        {"Russian", "Klingon", "Russian", "russian", true},  // ... so a Russian device stays in Russian
        {"Klingon", "Vulcan", "English", "english", true},   // neither listed: English
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " / " + (c.stored ? c.stored : "fresh"));
        GameHarness h(Options(c.device));
        if (c.stored) PersistentStore::SetString("language", c.stored);
        LogCapture log;
        EXPECT_EQ(RunMap(h, log), 2);  // the fresh map, then once more with the language
        EXPECT_EQ(PersistentStore::GetString("language"), c.language);
        EXPECT_EQ(PersistentStore::GetString("langfile"), c.langfile);
        EXPECT_EQ(log.Count("is not in the language list"),
                  !c.fallback ? 0 : std::string(c.language) == "English" && c.stored ? 2 : 1);

        // The next start of the app has a language file: no reload.
        LogCapture next;
        EXPECT_EQ(RunMap(h, next), 1);
        EXPECT_EQ(PersistentStore::GetString("langfile"), c.langfile);
    }
}

TEST(LocalizationTest, StoreWithFleetButNoLanguageFileReloadsOnceAndKeepsTheFleet) {
    GameHarness h(Options("Russian"));
    PersistentStore::SetString("prefab2", "goEgyptBireme1");
    PersistentStore::SetInt("gold", 40);
    LogCapture log;
    EXPECT_EQ(RunMap(h, log), 2);
    EXPECT_EQ(PersistentStore::GetString("langfile"), "russian");
    EXPECT_EQ(PersistentStore::GetString("prefab1"), "");
    EXPECT_EQ(PersistentStore::GetInt("gold"), 40);
}

TEST(LocalizationTest, ListWithoutTheFallbackLanguageDoesNotReloadForEver) {
    GameHarness h(Options("Klingon", Fixture("nofallback")));
    LogCapture log;
    EXPECT_EQ(RunMap(h, log, 30), 1);
    EXPECT_EQ(PersistentStore::GetString("langfile"), "");
    EXPECT_FALSE(PersistentStore::HasKey("language"));  // only a listed name is ever stored
    EXPECT_TRUE(log.Contains("no entry \"English\""));
    EXPECT_TRUE(log.Contains("the map is not reloaded"));
}

TEST(LocalizationTest, SelectionAfterAResetUsesTheDeviceLanguageAgain) {
    GameHarness h(Options("German"));
    PersistentStore::SetString("language", "Russian");
    h.LoadScene("1_StrategicMap");
    h.Step(1);
    EXPECT_EQ(PersistentStore::GetString("langfile"), "russian");
    auto* loc = h.Find("SystemManager")->GetComponent<Localization>();
    PersistentStore::DeleteKey("language");
    loc->SelectLang();
    EXPECT_EQ(loc->sys_lang, "German");
    EXPECT_EQ(PersistentStore::GetString("language"), "German");
    EXPECT_EQ(PersistentStore::GetString("langfile"), "german");
}

TEST(LocalizedTableTest, LastMatchWinsAndNoMatchKeepsThePreviousText) {
    GameHarness h(Options("English"));
    LocalizedTable loc;
    PersistentStore::SetString("langfile", "english");
    loc.ReadLangfile();
    EXPECT_EQ(loc.Lookup(TextTables::UI, "Missing"), "");  // nothing found yet
    EXPECT_EQ(loc.Lookup(TextTables::UI, "Sell"), "Sell");  // nested, end tag, later entry
    EXPECT_EQ(loc.Lookup(TextTables::UI, "Missing"), "Sell");
    EXPECT_EQ(loc.Lookup(TextTables::UI, ""), "empty key");  // an absent key never matches ""
    EXPECT_EQ(loc.Lookup(TextTables::UI, "Gold"), "");       // matched, but carries no text
    EXPECT_EQ(loc.Lookup(TextTables::UI, "Buy"), "Buy");

    // A later change of the store reaches the component only when it reads again.
    PersistentStore::SetString("langfile", "klingon");
    EXPECT_EQ(loc.Lookup(TextTables::UI, "Buy"), "Buy");
}

TEST(LocalizedTableTest, ShipTypesStartFromTheTypeName) {
    GameHarness h(Options("English"));
    LocalizedTable loc;
    loc.SetLangfile("english");
    EXPECT_EQ(loc.LookupShipType("Boat"), "Skiff");
    EXPECT_EQ(loc.LookupShipType("Pentera"), "Pentera");
    EXPECT_EQ(loc.LookupShipType("Trireme"), "War galley");  // its text is itself a later name
}

TEST(LocalizedTableTest, MissingOrUnsafeTableFailsTheLookup) {
    GameHarness h(Options("English"));
    LocalizedTable loc;
    for (const char* langfile : {"", "russian", "../XML_ui/english", "/etc/passwd"}) {
        SCOPED_TRACE(langfile);
        loc.SetLangfile(langfile);
        EXPECT_THROW(loc.Lookup(TextTables::UI, "Buy"), engine::DataError);
        EXPECT_THROW(loc.LookupShipType("Boat"), engine::DataError);
    }
}

// The device's locale (or the name given with --device-language) reaches the shipped language of that
// code or English name; anything else starts in English.
TEST(LocalizationTest, DeviceLocaleOrNameChoosesTheShippedLanguage) {
    struct Case {
        const char* device;  // as the environment's locale or --device-language says it
        const char* langfile;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "english"}, {"ru_RU.KOI8-R", "russian"}, {"de_DE.UTF-8", "german"}, {"de-AT", "german"},
        {"fr_CA", "french"},        {"es_MX.UTF-8", "spanish"},  {"it", "italian"},         {"pt_BR.UTF-8", "portuguese"},
        {"pt_PT", "portuguese"},    {"tr_TR.UTF-8", "turkish"},  {"el_GR.UTF-8", "greek"},  {"ar_EG.UTF-8", "arabic"},
        {"ar", "arabic"},           {"Arabic", "arabic"},        {"german", "german"},      {"GREEK", "greek"},
        {"German_Germany.1252", "german"}, {"Portuguese (Brazil)", "portuguese"},           {"Turkish", "turkish"},
        {"uk_UA.UTF-8", "english"}, {"C", "english"},            {"Klingon", "english"},    {"", "english"},
    };
    GameHarness h;  // the game's own language list
    h.LoadScene("1_StrategicMap");
    h.Step(1);
    auto* loc = h.Find("SystemManager")->GetComponent<Localization>();
    ASSERT_NE(loc, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        engine::Platform::SetDeviceLanguage(engine::Platform::LanguageName(c.device));
        PersistentStore::DeleteKey("language");
        loc->SelectLang();
        EXPECT_EQ(PersistentStore::GetString("langfile"), c.langfile);
    }
    // The environment's locale is read the same way, LC_ALL first; the variables are put back after.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        saved.emplace_back(var, v ? std::optional<std::string>(v) : std::nullopt);
    }
    setenv("LC_ALL", "el_GR.UTF-8", 1);
    EXPECT_EQ(engine::Platform::LanguageFromEnvironment(), "Greek");
    setenv("LC_ALL", "C", 1);
    setenv("LC_MESSAGES", "", 1);
    setenv("LANG", "pt_BR.UTF-8", 1);
    EXPECT_EQ(engine::Platform::LanguageFromEnvironment(), "Portuguese");
    for (const auto& [var, value] : saved)
        value ? setenv(var, value->c_str(), 1) : unsetenv(var);
}
