#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/testing/GameHarness.h"
#include "tests/support/HarnessFixture.h"

using engine::KeyFocus;
using engine::testing::GameHarness;

namespace {

constexpr const char* kMenu = "CanvasUI/ScrollViewLeft/Viewport/Content/";
constexpr const char* kRight = "CanvasUI/ScrollViewRight/Viewport/Content/";

std::string Focus() { return KeyFocus::Focused() ? KeyFocus::Focused()->Path() : ""; }

std::unique_ptr<GameHarness> Scene(const char* name) {
    auto h = std::make_unique<GameHarness>(testsupport::Options{});
    testsupport::PlayedStore({.gomap = "goHeliopolis", .tutorialDone = true});
    engine::PersistentStore::SetString("cityxml", "heliopolis");
    h->LoadScene(name);
    h->Step(3);
    return h;
}

}  // namespace

// The first press shows the focus on the menu's main button without pressing
// it; Return presses it; the panel starts on its main button; a greyed entry
// is passed over; Escape closes the panel and the focus is back where it was.
TEST(KeyFocusTest, MenusAreUsedByKeysFromTheirMainButtonAndBack) {
    auto h = Scene("2_SceneCity");
    EXPECT_FALSE(KeyFocus::FrameShown());
    h->Key("Down");
    EXPECT_TRUE(KeyFocus::FrameShown());
    EXPECT_EQ(Focus(), std::string(kMenu) + "ImagePrefab2/btnMission");
    EXPECT_FALSE(testsupport::CanvasOn(*h, "CanvasMission")) << "the first press only shows the focus";

    h->Key("Return");
    ASSERT_TRUE(testsupport::CanvasOn(*h, "CanvasMission"));
    EXPECT_EQ(Focus(), "CanvasMission/Panel/Panel/ScrollView/Content/ItemMission0/btn");
    h->Key("Down");  // the next mission is a level too high, and Find waits for a choice: both greyed
    EXPECT_EQ(Focus(), "CanvasMission/Panel/Panel/ScrollView/Content/ItemMission0/btn");
    h->Key("Return");  // chosen: Find can be pressed
    h->Key("Right");
    EXPECT_EQ(Focus(), "CanvasMission/Panel/Panel/Detail/btnFind");
    h->Key("Up");
    EXPECT_EQ(Focus(), "CanvasMission/Panel/Panel/ScrollView/Content/ItemMission0/btn");

    h->Key("Escape");
    EXPECT_FALSE(testsupport::CanvasOn(*h, "CanvasMission"));
    EXPECT_EQ(Focus(), std::string(kMenu) + "ImagePrefab2/btnMission");

    // A switched-off button is never reached: the focus goes on past it.
    // The ships on the water lie between the menu's two columns.
    for (int i = 0; i < 8 && Focus().rfind(kRight, 0) != 0; ++i) h->Key("Right");
    h->Key("Up");
    h->Key("Up");
    ASSERT_EQ(Focus(), std::string(kRight) + "ImagePrefab1/btnPlayerData");
    h->Find(std::string(kRight) + "ImagePrefab2/btnShipyard")->SetActive(false);
    h->Key("Down");
    EXPECT_EQ(Focus(), std::string(kRight) + "ImagePrefab3/btnGoods");

    // A touch or a click puts the frame away; the next key brings it back where it was.
    h->Tap(640, 400);
    EXPECT_FALSE(KeyFocus::FrameShown());
    h->Key("Up");
    EXPECT_TRUE(KeyFocus::FrameShown());
    EXPECT_EQ(Focus(), std::string(kRight) + "ImagePrefab3/btnGoods");
}

TEST(KeyFocusTest, AShipReachedInTheShipyardListIsScrolledIntoSight) {
    auto h = Scene("2_SceneCity");
    h->Click(std::string(kRight) + "ImagePrefab2/btnShipyard");
    h->Step(2);
    h->Key("Down");
    EXPECT_EQ(Focus(), "CanvasShipyard/Panel/Panel/Detail/btnBuy");
    h->Key("Left");
    for (int i = 0; i < 30; ++i) h->Key("Down");  // to the end of the list, where it stays
    const std::string last = Focus();
    EXPECT_NE(last.find("/Content/ItemShip"), std::string::npos) << last;
    auto* scroll = h->Find("CanvasShipyard/Panel/Panel/ScrollView")->GetComponent<engine::ScrollRect>();
    ASSERT_TRUE(scroll);
    const engine::Rect view = scroll->ViewportScreenRect();
    const engine::Rect item = engine::RectTransform::ScreenRectOf(KeyFocus::Focused());
    EXPECT_GE(item.y, view.y - 0.5f);
    EXPECT_LE(item.yMax(), view.yMax() + 0.5f);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 0.05f) << "the list is at its end";
    // Held, the arrow repeats (in real time, so under a paused battle too).
    const std::string at = Focus();
    h->HoldKey("Up", 60);
    EXPECT_NE(Focus(), at);
}

// On the map a city takes the focus with the menu; Return goes in as a touch would.
// The right stick or W A S D scroll the map.
TEST(KeyFocusTest, ACityIsChosenOnTheMapByMovingTheFocusOntoIt) {
    auto h = Scene("1_StrategicMap");
    engine::Transform* camera = h->Find("Main Camera")->transform;
    const engine::Vector3 at = camera->position();
    ASSERT_TRUE(h->HoldPad("Right Stick Left", 20));
    EXPECT_LT(camera->position().x, at.x - 1.0f);
    h->HoldKey("W", 20);
    EXPECT_GT(camera->position().z, at.z + 1.0f);
    h->HoldKey("D", 20);
    h->HoldKey("S", 20);
    EXPECT_NEAR(camera->position().x, at.x, 0.1f);
    EXPECT_NEAR(camera->position().z, at.z, 0.1f);
    for (int i = 0; i < 6 && Focus() != "goHeliopolis"; ++i) h->Key("Right");
    ASSERT_EQ(Focus(), "goHeliopolis");
    h->Pad("A");
    h->Step(3);
    EXPECT_EQ(h->SceneName(), "2_SceneCity");
    // The tap made for the pad leaves the prompts on the pad.
    EXPECT_EQ(engine::Input::lastDevice(), engine::Input::Device::Pad);
}

// On a city's waters a ship takes the focus with the menu; Return attacks it as a touch would.
TEST(KeyFocusTest, AShipOnTheCityWatersIsAttackedByMovingTheFocusOntoIt) {
    auto h = Scene("2_SceneCity");
    for (int i = 0; i < 8 && (!KeyFocus::Focused() || KeyFocus::Focused()->tag != "Enemy"); ++i) h->Key("Right");
    ASSERT_TRUE(KeyFocus::Focused());
    ASSERT_EQ(KeyFocus::Focused()->tag, "Enemy") << Focus();
    h->Key("Return");
    h->Step(3);
    EXPECT_EQ(h->SceneName(), "3_BattleScene");
}
