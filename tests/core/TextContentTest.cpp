/*
 * Checks the shipped translation tables for completeness. The language list supplies the file
 * names, and each table is scanned for keys that carry a text, which are then compared with the
 * keys written out in the test. City labels come from a separate document and go through the
 * shared TranslateCities table, which is reset before and after use.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/LocalizedTable.h"
#include "core/TranslateCities.h"
#include "engine/core/Log.h"
#include "engine/testing/GameHarness.h"
#include "engine/xml/ElementScan.h"
#include "engine/xml/XmlDocument.h"

using engine::testing::GameHarness;

namespace {

// Every language of the shipped list, by its file name.
std::vector<std::string> Langfiles() {
    std::vector<std::string> out;
    // The scan reports end tags too; skipping them keeps a language from being listed twice. A
    // missing file name becomes "", which then fails the comparison with the expected list.
    engine::ElementScan scan("XML_Store/XML_localization/langlist");
    while (scan.Next())
        if (!scan.IsEnd() && scan.Name() == "language") out.push_back(scan.Attr("namefile").value_or(""));
    return out;
}

// The non-empty texts a table holds, by key.
std::set<std::string> KeysWithText(const TextTable& table, const std::string& langfile) {
    std::set<std::string> keys;
    // Folder and file name are joined as they are, with no separator added.
    engine::ElementScan scan(table.folder + langfile);
    while (scan.Next()) {
        if (scan.IsEnd() || scan.Name() != table.element) continue;
        auto key = scan.Attr(table.keyAttr);
        auto text = scan.Attr(table.resultAttr);
        // A key with an empty text is left out, so it is reported in the same way as an absent
        // key.
        if (key && text && !text->empty()) keys.insert(*key);
    }
    return keys;
}

}  // namespace

TEST(TextContentTest, EveryShippedLanguageHasEveryTextTheGameLooksUp) {
    // Not used by name below, but the harness sets the content root from which the tables are
    // read.
    GameHarness h;
    const std::vector<std::string> ui = {
        "FindMission", "Select", "Sell", "Buy", "Type", "Health", "Speed", "Ballista", "Catapult", "Scorpio",
        "Silver", "Gold", "NextLevel", "LostBattle", "WatchVideo", "ReceiveGold1v1", "ReceiveGoldMission1v1",
        "NumberGold", "ResetAll", "Review", "SelectLang", "Audio", "MuteAudio", "DataDeleted"};
    // Keys are matched as whole strings, so the spaces and the full stop belong to them.
    const std::vector<std::string> messages = {"Soon", "level is insufficient. Level required",
                                               "All slots for ships are busy", "Not enough money",
                                               "Ship purchased", "This is the only ship"};
    const std::vector<std::string> goods = {"iron", "lead", "copper", "stone", "grain", "purple", "fish", "wood",
                                            "brick", "amphore", "textile", "salt", "marble", "dates", "incense",
                                            "spices", "wine", "olive", "oliveoil", "grapes", "glass", "silver"};
    const std::vector<std::string> ships = {"Boat", "Bireme", "Trireme", "Pentera"};
    // Holds references, so the key lists above must outlive the array.
    struct Want {
        const TextTable& table;
        const std::vector<std::string>& keys;
    } wants[] = {{TextTables::UI, ui}, {TextTables::Message, messages}, {TextTables::Goods, goods},
                 {TextTables::ShipType, ships}};

    std::vector<std::string> langfiles = Langfiles();
    // An EXPECT, so that the tables of the languages found are still checked when the list
    // differs.
    EXPECT_EQ(langfiles, (std::vector<std::string>{"english", "russian"}));
    for (const std::string& lf : langfiles)
        for (const Want& w : wants) {
            std::set<std::string> have = KeysWithText(w.table, lf);
            for (const std::string& key : w.keys) EXPECT_TRUE(have.count(key)) << w.table.folder << lf << ": " << key;
        }
}

TEST(TextContentTest, CityLabelsExistForEveryCityInEnglishAndRussian) {
    GameHarness h;
    // Drops a table that an earlier test may have built, so Instance builds a new one under this
    // harness.
    TranslateCities::Reset();
    engine::LogCapture log;
    auto doc = engine::XmlDocument::Load("Font/langCities");
    TranslateCities& t = TranslateCities::Instance();
    // Russian comes last on purpose of the check after the loop: setLanguage replaces the table,
    // so Memphis is then looked up in Russian.
    for (const char* lang : {"English", "Russian"}) {
        t.setLanguage(doc, lang);
        for (const char* city : {"Heliopolis", "Memphis", "Thebes", "Alexandria", "Buto", "Sais", "Tanis", "Babylon",
                                 "Ur", "Nineveh", "Uruk"})
            EXPECT_FALSE(t.getString(city).empty()) << lang << ": " << city;
    }
    EXPECT_EQ(t.getString("Memphis"), "Мемфис");
    // The log has been captured since before the document was loaded, so errors from loading count
    // as well.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << log.Joined();
    TranslateCities::Reset();
}
