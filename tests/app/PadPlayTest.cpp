#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/script/ScriptRunner.h"
#include "tests/support/HarnessFixture.h"

namespace {

float Yaw(engine::testing::GameHarness& h) { return h.Find("goPlayer")->transform->eulerAngles().y; }

}  // namespace

// A new game played by a virtual pad alone, as the script in the fixtures
// reads: A through the tutorial's buttons from the map into Heliopolis, its
// mission list and mission 0's arena, the left stick turns, A fires, Start pauses.
TEST(PadPlayTest, TheFirstBattleIsReachedAndFoughtByPadAlone) {
    engine::testing::GameHarness h(testsupport::Options{});
    h.LoadScene("1_StrategicMap");
    std::ifstream in(testsupport::FixturePath("scripts/pad_first_battle.txt"));
    std::stringstream text;
    text << in.rdbuf();
    engine::script::ScriptRunner script;
    script.Load(text.str(), "pad_first_battle.txt");
    engine::LogCapture log;
    std::vector<std::string> scenes;
    float yawBefore = 0, turned = 0;
    while (!script.Finished()) {
        script.BeforeFrame();
        h.Step();
        if (scenes.empty() || scenes.back() != h.SceneName()) scenes.push_back(h.SceneName());
        if (h.SceneName() != "4_ArenaScene") continue;
        const bool turning = engine::Input::GetKey("Pad Left Stick Left");
        if (turning && turned == 0) yawBefore = Yaw(h), turned = -1;
        if (!turning && turned == -1) turned = engine::Mathf::DeltaAngle(yawBefore, Yaw(h));
    }
    const std::vector<std::string> expected = {"1_StrategicMap", "2_SceneCity", "4_ArenaScene"};
    EXPECT_EQ(scenes, expected);
    EXPECT_LT(turned, -15.0f) << "90 frames of the left stick turn the ship to port";
    const nlohmann::json dump = h.Dump();
    int shots = -1;
    for (const auto& o : dump["objects"])
        if (o["path"] == "goPlayer/ShotButton1") shots = o["shots"].get<int>();
    EXPECT_GT(shots, 0) << "the dump shows the player's shots";
    EXPECT_TRUE(testsupport::CanvasOn(h, "CanvasUISceneBattle/CanvasPause"));
    EXPECT_EQ(dump["focus"], "CanvasUISceneBattle/CanvasPause/pPause/btnContinue");
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0) << log.Joined();
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << log.Joined();
}
