/*
 * Holds the shipped text tables of the languages against English and against the keys listed here.
 * The language list supplies the file names, which are appended to a table's folder to form the
 * path to scan. One test compares keys, patterns and line breaks table by table, the next looks
 * for fixed keys, and the last switches the city labels through the languages. Missing texts are
 * mostly reported with EXPECT, so one run shows many gaps at once.
 */
#include <gtest/gtest.h>

#include <map>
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
    // End tags are skipped so that an element written with a separate end tag counts once. An
    // entry without "namefile" is kept as "", which then fails the comparison with the expected
    // list instead of vanishing.
    std::vector<std::string> out;
    engine::ElementScan scan("XML_Store/XML_localization/langlist");
    while (scan.Next())
        if (!scan.IsEnd() && scan.Name() == "language") out.push_back(scan.Attr("namefile").value_or(""));
    return out;
}

// The non-empty texts a table holds, by key.
std::set<std::string> KeysWithText(const TextTable& table, const std::string& langfile) {
    // A key is included as soon as one of its entries has text; an entry lacking the key or result
    // attribute, or with an empty result, adds nothing.
    std::set<std::string> keys;
    engine::ElementScan scan(table.folder + langfile);
    while (scan.Next()) {
        if (scan.IsEnd() || scan.Name() != table.element) continue;
        auto key = scan.Attr(table.keyAttr);
        auto text = scan.Attr(table.resultAttr);
        if (key && text && !text->empty()) keys.insert(*key);
    }
    return keys;
}

// Texts of one table by key, each with the values of the wanted attributes.
using Entries = std::map<std::string, std::vector<std::string>>;
Entries ReadEntries(const std::string& path, const char* element, const char* keyAttr,
                    const std::vector<const char*>& attrs) {
    // The last entry with a given key stands. The list of values has one item per wanted
    // attribute, in the order of attrs, with "" for an absent one, so callers can index it by
    // attribute position.
    Entries out;
    engine::ElementScan scan(path);
    while (scan.Next()) {
        if (scan.IsEnd() || scan.Name() != element) continue;
        auto key = scan.Attr(keyAttr);
        if (!key) continue;
        std::vector<std::string>& values = out[*key];
        // Drops the values of an earlier entry with the same key; without this a duplicate would
        // leave twice as many values, with the old ones in front.
        values.clear();
        for (const char* a : attrs) values.push_back(scan.Attr(a).value_or(""));
    }
    return out;
}

// What a translation must carry over unchanged: every {name} pattern and every line break.
std::multiset<std::string> Markup(const std::string& text) {
    // A multiset ignores order, since a translation may move its patterns, but keeps counts, so
    // {price} used twice must appear twice. "Buy {ship}\nfor {price}" gives one line break mark,
    // {ship} and {price}. An unclosed brace contributes the rest of the text, which makes such a
    // slip show up as a difference.
    std::multiset<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') out.insert("\\n");
        if (text[i] != '{') continue;
        size_t end = text.find('}', i);
        out.insert(end == std::string::npos ? text.substr(i) : text.substr(i, end - i + 1));
    }
    return out;
}

}  // namespace

// A translation that drops a key, leaves a text empty or changes a pattern such as {price} would show
// nothing or a raw pattern in that language only; every table is held against the English one.
TEST(TextContentTest, EveryLanguageHasEnglishKeysPatternsAndLineBreaks) {
    GameHarness h;
    // Describes one family of files: the folder, the element and key attribute to scan by, and the
    // attributes whose texts are compared.
    struct Table {
        std::string folder;
        const char* element;
        const char* key;
        std::vector<const char*> attrs;
    };
    std::vector<Table> tables = {
        {TextTables::UI.folder, "message", "name", {"text"}},
        {TextTables::Message.folder, "message", "name", {"text"}},
        {TextTables::Goods.folder, "goods", "name", {"text"}},
        {TextTables::ShipType.folder, "ship", "name", {"text"}},
        {TextTables::CityNames.folder, "city", "gomap", {"name"}},
        {"XML_Store/XML_tutorial/Pirates8Final/", "tutorial", "name", {"text"}},
    };
    // Missions 0 to 21 add 22 folders, each with three texts per key.
    for (int m = 0; m <= 21; ++m)
        tables.push_back({"XML_Store/XML_mission/mission" + std::to_string(m) + "/", "mission", "name",
                          {"title", "text", "result"}});
    for (const Table& t : tables) {
        const Entries english = ReadEntries(t.folder + "english", t.element, t.key, t.attrs);
        // An empty English table would leave the loops below with nothing to compare and let the
        // test pass.
        ASSERT_FALSE(english.empty()) << t.folder;
        // English is itself in the list, so it is also compared with itself; that checks its own
        // texts for emptiness.
        for (const std::string& lf : Langfiles()) {
            const Entries other = ReadEntries(t.folder + lf, t.element, t.key, t.attrs);
            for (const auto& [key, values] : english) {
                auto it = other.find(key);
                if (it == other.end()) {
                    ADD_FAILURE() << t.folder << lf << ": no \"" << key << "\"";
                    // There are no values to compare for a missing key, and the iterator must not
                    // be dereferenced.
                    continue;
                }
                for (size_t a = 0; a < values.size(); ++a) {
                    const std::string& text = it->second[a];
                    // " gold" and the like may be a lone space in English; a translation is never empty.
                    EXPECT_FALSE(text.empty()) << t.folder << lf << ": " << key << " " << t.attrs[a];
                    EXPECT_EQ(Markup(text), Markup(values[a])) << t.folder << lf << ": " << key << " = " << text;
                }
            }
            // With the English keys found above, equal sizes mean that the key sets are the same.
            // If one key is missing and another is extra the sizes agree, but the missing one has
            // already been reported.
            EXPECT_EQ(other.size(), english.size()) << t.folder << lf << " has keys English does not";
        }
    }
}

TEST(TextContentTest, EveryShippedLanguageHasEveryTextTheGameLooksUp) {
    GameHarness h;
    // These keys are matched exactly, including case and punctuation, so renaming one in the
    // tables means changing it here as well.
    const std::vector<std::string> ui = {
        "FindMission", "Select", "Sell", "Buy", "Type", "Health", "Speed", "Ballista", "Catapult", "Scorpio",
        "Silver", "Gold", "NextLevel", "LostBattle", "WatchVideo", "ReceiveGold1v1", "ReceiveGoldMission1v1",
        "NumberGold", "ResetAll", "Review", "SelectLang", "Audio", "MuteAudio", "DataDeleted"};
    const std::vector<std::string> messages = {"Soon", "level is insufficient. Level required",
                                               "All slots for ships are busy", "Not enough money",
                                               "Ship purchased", "This is the only ship"};
    const std::vector<std::string> goods = {"iron", "lead", "copper", "stone", "grain", "purple", "fish", "wood",
                                            "brick", "amphore", "textile", "salt", "marble", "dates", "incense",
                                            "spices", "wine", "olive", "oliveoil", "grapes", "glass", "silver"};
    const std::vector<std::string> ships = {"Boat", "Bireme", "Trireme", "Pentera"};
    // Holds references only; the tables and the key lists above must outlive the wants array, as
    // they do within this test.
    struct Want {
        const TextTable& table;
        const std::vector<std::string>& keys;
    } wants[] = {{TextTables::UI, ui}, {TextTables::Message, messages}, {TextTables::Goods, goods},
                 {TextTables::ShipType, ships}};

    std::vector<std::string> langfiles = Langfiles();
    // Order matters in this comparison. Adding a language means extending this list and the count
    // of 10 in the city label test.
    EXPECT_EQ(langfiles, (std::vector<std::string>{"english", "russian", "german", "french", "spanish", "italian",
                                                   "portuguese", "turkish", "greek", "arabic"}));
    for (const std::string& lf : langfiles)
        for (const Want& w : wants) {
            std::set<std::string> have = KeysWithText(w.table, lf);
            for (const std::string& key : w.keys) EXPECT_TRUE(have.count(key)) << w.table.folder << lf << ": " << key;
        }
}

TEST(TextContentTest, CityLabelsExistForEveryCityInEveryLanguage) {
    GameHarness h;
    // The instance is shared between tests, so it is reset before use and again at the end to keep
    // the chosen language from carrying over.
    TranslateCities::Reset();
    // Capturing starts before the document is loaded, so that errors logged while loading count in
    // the final check too.
    engine::LogCapture log;
    auto doc = engine::XmlDocument::Load("Font/langCities");
    TranslateCities& t = TranslateCities::Instance();
    std::vector<std::string> names;
    engine::ElementScan scan("XML_Store/XML_localization/langlist");
    // Takes the "name" attribute, not "namefile": setLanguage is given names such as "Arabic",
    // while the table files are called "arabic".
    while (scan.Next())
        if (!scan.IsEnd() && scan.Name() == "language") names.push_back(scan.Attr("name").value_or(""));
    // Stops here if the list came out short, since the loop below would otherwise check fewer
    // languages without a word.
    ASSERT_EQ(names.size(), 10u);
    for (const std::string& lang : names) {
        t.setLanguage(doc, lang);
        for (const char* city : {"Heliopolis", "Memphis", "Thebes", "Alexandria", "Buto", "Sais", "Tanis", "Babylon",
                                 "Ur", "Nineveh", "Uruk"})
            EXPECT_FALSE(t.getString(city).empty()) << lang << ": " << city;
    }
    // A label that is merely non-empty could still be in the wrong language, so two exact values
    // are checked, with a switch between them that must replace the first label.
    t.setLanguage(doc, "Arabic");
    EXPECT_EQ(t.getString("Thebes"), "طيبة");
    t.setLanguage(doc, "German");
    EXPECT_EQ(t.getString("Thebes"), "Theben");
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << log.Joined();
    TranslateCities::Reset();
}
