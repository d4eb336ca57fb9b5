// Words drawn into pictures and panel titles come in the chosen language.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Image.h"
#include "tests/support/HarnessFixture.h"

using engine::PersistentStore;
using engine::testing::GameHarness;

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
        PersistentStore::SetInt("prefab_id", 1);
        PersistentStore::SetString("prefab1", "goEgyptBoat1");
        h.LoadScene("1_StrategicMap");
        h.Step(3);
        ASSERT_EQ(PersistentStore::GetString("langfile"), c.langfile);
        for (const char* region : {"Egypt", "Phoenicia", "Mesopotamia"}) {
            auto* image = h.Find(std::string("CanvasGlobalMap/Panel/Image/") + region)->GetComponent<engine::Image>();
            ASSERT_TRUE(image && image->sprite) << region;
            EXPECT_EQ(image->sprite->name, std::string("Canvas/GlobalMap/btn") + region + "/" + c.langfile);
        }
        int ribbons = 0;
        for (engine::GameObject* city : engine::GameObject::FindGameObjectsWithTag("City")) {
            auto* label = h.Find(city->name + "/Label")->GetComponent<engine::SpriteRenderer>();
            ASSERT_TRUE(label && label->sprite) << city->name;
            EXPECT_NE(label->sprite->name.find(std::string("/") + c.langfile), std::string::npos) << city->name;
            ++ribbons;
        }
        EXPECT_EQ(ribbons, 7);  // the cities of Egypt
        for (const auto& [panel, title] : c.titles)
            EXPECT_EQ(h.Text(std::string(panel) + "/Panel/Panel/imgTitle/txtTitle").value_or(
                          h.Text(std::string(panel) + "/Panel/Image/imgTitle/txtTitle").value_or("?")),
                      title)
                << panel;
    }
}
