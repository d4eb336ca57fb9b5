#include <gtest/gtest.h>

#include "city/PanelSwitch.h"
#include "engine/store/PersistentStore.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

using engine::PersistentStore;
using engine::testing::GameHarness;

namespace {

// A store past its first start, so the game's scenes run their usual course.
void PlayedStore() {
    PersistentStore::SetInt("prefab_id", 1);
    PersistentStore::SetString("prefab1", "goEgyptBoat1");
    PersistentStore::SetString("language", "English");
    PersistentStore::SetString("langfile", "english");
    for (const char* k : {"ipirates_tutorial0", "ipirates_tutorial01", "ipirates_tutorial1", "ipirates_tutorial2"})
        PersistentStore::SetInt(k, 1);
}

const char* const kButtons[] = {
    "CanvasUI/ScrollViewRight/Viewport/Content/ImagePrefab1/btnPlayerData",
    "CanvasUI/ScrollViewRight/Viewport/Content/ImagePrefab2/btnShipyard",
    "CanvasUI/ScrollViewRight/Viewport/Content/ImagePrefab3/btnGoods",
    "CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab1/btnGlobalMap",
    "CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab2/btnMission",
    "CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab3/btnSystemSettings",
    "CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab4/btnMoney",
    "CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab5/btnTutorial",
    "CanvasUI/ScrollViewUp/ContentCenter/p_back/btnBack",
};

}  // namespace

TEST(CityMenuSceneTest, BothMapScenesCarryTheWholeMenu) {
    const std::pair<const char*, std::vector<const char*>> scenes[] = {
        {"1_StrategicMap",
         {"CanvasUI", "CanvasPlayerData", "CanvasShipyard", "CanvasGoods", "CanvasGlobalMap", "CanvasMission",
          "CanvasSystemSettings", "CanvasLanguage", "CanvasMoney"}},
        {"2_SceneCity",
         {"CanvasUI", "CanvasPlayerData", "CanvasShipyard", "CanvasGoods", "CanvasGlobalMap", "CanvasMission",
          "CanvasMoney", "CanvasWinBattle", "CanvasNextLevel"}},
    };
    for (const auto& [scene, panels] : scenes) {
        SCOPED_TRACE(scene);
        GameHarness h;
        PlayedStore();
        h.LoadScene(scene);
        h.Step(2);
        for (const char* b : kButtons) {
            auto* go = h.Find(b);
            EXPECT_TRUE(go && go->GetComponent<engine::Button>()) << b;
        }
        for (const char* p : panels) {
            auto* go = h.Find(p);
            ASSERT_TRUE(go && go->GetComponent<engine::Canvas>()) << p;
            EXPECT_EQ(go->transform->parent(), nullptr) << p << " is a scene object of its own";
        }
        EXPECT_TRUE(h.Find("CanvasUI")->GetComponent<engine::Canvas>()->enabled);
    }
}

TEST(CityMenuSceneTest, CityBackButtonReturnsToTheMap) {
    GameHarness h;
    PlayedStore();
    PersistentStore::SetInt("silver", 12);
    h.LoadScene("2_SceneCity");
    h.Step(2);
    ASSERT_TRUE(h.Click("CanvasUI/ScrollViewUp/ContentCenter/p_back/btnBack"));
    EXPECT_EQ(h.SceneName(), "1_StrategicMap");
    h.Step(2);
    EXPECT_EQ(h.Text("CanvasUI/ScrollViewUp/ContentCenter/p_money/t_silver"), "12");
}
