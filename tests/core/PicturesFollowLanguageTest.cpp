// Words drawn into pictures and panel titles come in the chosen language.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Image.h"
#include "tests/support/HarnessFixture.h"

using engine::PersistentStore;
using engine::testing::GameHarness;

// Starts the game afresh for each device language and compares sprite names for the pictures and
// shown text for the panel titles.
TEST(PicturesFollowLanguageTest, PickerNamesCityRibbonsAndPanelTitles) {
    struct Case {
        const char* device;
        const char* langfile;
        std::vector<std::pair<const char*, const char*>> titles;  // panel, title
    };
    const Case cases[] = {
        {"English", "english", {{"CanvasGoods", "Goods"}, {"CanvasGlobalMap", "Regions"}, {"CanvasSystemSettings", "Settings"}}},
        {"Russian", "russian", {{"CanvasGoods", "Товары"}, {"CanvasGlobalMap", "Регионы"}, {"CanvasPlayerData", "Флот"}}},
        {"German", "german", {{"CanvasGoods", "Waren"}, {"CanvasSystemSettings", "Einstellungen"}}},
        {"Greek", "greek", {{"CanvasGlobalMap", "Περιοχές"}, {"CanvasPlayerData", "Στόλος"}}},
        {"Arabic", "arabic", {{"CanvasGoods", "البضائع"}, {"CanvasGlobalMap", "الأقاليم"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        GameHarness h(testsupport::Options().Language(c.device));
        // Stored before the scene loads, so the map starts with a boat in slot 1.
        PersistentStore::SetInt("prefab_id", 1);
        PersistentStore::SetString("prefab1", "goEgyptBoat1");
        h.LoadScene("1_StrategicMap");
        // A first start without a language file loads the map a second time once the language is
        // chosen; these frames let that happen before anything is read.
        h.Step(3);
        // Fatal, because the expected sprite names below are built from this language file name.
        ASSERT_EQ(PersistentStore::GetString("langfile"), c.langfile);
        for (const char* region : {"Egypt", "Phoenicia", "Mesopotamia"}) {
            auto* image = h.Find(std::string("CanvasGlobalMap/Panel/Image/") + region)->GetComponent<engine::Image>();
            ASSERT_TRUE(image && image->sprite) << region;
            // The sprite name ends in the language file, as in "Canvas/GlobalMap/btnEgypt/german".
            EXPECT_EQ(image->sprite->name, std::string("Canvas/GlobalMap/btn") + region + "/" + c.langfile);
        }
        int ribbons = 0;
        for (engine::GameObject* city : engine::GameObject::FindGameObjectsWithTag("City")) {
            auto* label = h.Find(city->name + "/Label")->GetComponent<engine::SpriteRenderer>();
            ASSERT_TRUE(label && label->sprite) << city->name;
            // Only the language part is searched for, since the part before it differs by city.
            EXPECT_NE(label->sprite->name.find(std::string("/") + c.langfile), std::string::npos) << city->name;
            ++ribbons;
        }
        // Without this count the loop would pass even if no city were found.
        EXPECT_EQ(ribbons, 7);  // the cities of Egypt
        // The title sits under Panel/Panel in some panels and Panel/Image in others, so both paths
        // are tried. If neither has a text, "?" fails the comparison and the panel is named.
        for (const auto& [panel, title] : c.titles)
            EXPECT_EQ(h.Text(std::string(panel) + "/Panel/Panel/imgTitle/txtTitle").value_or(
                          h.Text(std::string(panel) + "/Panel/Image/imgTitle/txtTitle").value_or("?")),
                      title)
                << panel;
    }
}

// A language added to the list without its pictures would show no region buttons, no city names on
// the map and no pause buttons: every listed language has each of them.
TEST(PicturesFollowLanguageTest, EveryListedLanguageHasEveryPictureWithWords) {
    GameHarness h;
    const std::filesystem::path root = GameHarness::GameContentRoot();
    std::vector<std::string> languages;
    // The scan also stops at end tags, which are skipped so that no language is listed twice.
    engine::ElementScan list("XML_Store/XML_localization/langlist");
    while (list.Next())
        if (!list.IsEnd() && list.Name() == "language") languages.push_back(list.Attr("namefile").value_or(""));
    // An exact count: adding a language means changing it here.
    ASSERT_EQ(languages.size(), 10u);
    // Each entry is a folder holding one picture per language, such as
    // "Canvas/GlobalMap/btnEgypt/german.png".
    std::vector<std::string> folders = {"Canvas/GlobalMap/btnEgypt", "Canvas/GlobalMap/btnPhoenicia",
                                        "Canvas/GlobalMap/btnMesopotamia", "XML_Store/XML_ui/btnContinue",
                                        "XML_Store/XML_ui/btnRestart", "XML_Store/XML_ui/btnExit"};
    engine::ElementScan cities("XML_Store/XML_city/citylist");
    while (cities.Next())
        if (!cities.IsEnd() && cities.Name() == "city" && cities.Attr("name"))
            folders.push_back("XML_Store/XML_city/lang_citylist/egypt/" + *cities.Attr("name"));
    // Six fixed folders and at least eleven cities; more cities may be added without touching this
    // line.
    ASSERT_GE(folders.size(), 6u + 11u);
    // Every language is paired with every folder, and EXPECT lets one run report all missing
    // pictures.
    for (const std::string& lang : languages)
        for (const std::string& folder : folders)
            EXPECT_TRUE(std::filesystem::exists(root / folder / (lang + ".png"))) << folder << "/" << lang;
}
