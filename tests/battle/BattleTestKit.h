#pragma once
// Battle scenes driven through the harness on a copy of the game's battle
// content, with extra layouts and ship records written by the tests.
#include <memory>
#include <string>

#include "battle/BattleEnding.h"
#include "engine/Engine.h"
#include "engine/testing/GameHarness.h"

namespace battletest {

// The game's battle scenes, templates and data plus the test layouts below,
// copied once per test run into a temporary content root.
//   BattleScene/test_lane   rotY 0 twice (the later one is "90"), two enemies
//   BattleScene/test_broadside  rotY 0; a Pentera's left arc holds "goLeft", its right arc "goRight"
//   BattleScene/test_right  rotY 0; only "goRight"
//   BattleScene/test_badrot, test_noprefab  broken layouts
//   ArenaScene/test_arena   one enemy 300 units ahead of the player's start
// and a later "goEgyptLightBoat1" ship record (health 77, weap_id "2", weap_board "11").
const std::string& ContentRoot();

// A store past its first start, sailing `prefab` from fleet slot 1.
void PlayedStore(const std::string& prefab = "goEgyptBoat1");

// A harness on the battle content (or the whole game's content).
std::unique_ptr<engine::testing::GameHarness> Harness(bool gameContent = false);

// Loads the scene and lets the set-up and every ship start.
void Enter(engine::testing::GameHarness& h, const std::string& scene);
// The same with the outcome watcher switched off, for tests of what happens
// after one side has no ship left (the battle would end there).
void EnterWithoutOutcome(engine::testing::GameHarness& h, const std::string& scene);

// The battle's last seconds after the deciding sinking, which end in the frame after.
inline void PlayOutTheEnding(engine::testing::GameHarness& h) { h.Step(static_cast<int>(BattleEnding::kDelay * 60)); }

// Objects of the scene whose path starts with `prefix`.
int CountObjects(const std::string& namePrefix);

constexpr const char* kBtnLeft = "CanvasUISceneBattle/Panel/ScrollViewBottom/Viewport/Content/ImagePrefab1/btnLeft";
constexpr const char* kBtnRight = "CanvasUISceneBattle/Panel/ScrollViewBottom/Viewport/Content/ImagePrefab2/btnRight";
constexpr const char* kBtnCinema = "CanvasUISceneBattle/Panel/ScrollViewLeft/Viewport/Content/ImagePrefab/btnCinema";
constexpr const char* kBtnShoot = "CanvasUISceneBattle/Panel/ScrollViewRight/Viewport/Content/ImagePrefab1/btnShoot";
constexpr const char* kTxtTime =
    "CanvasUISceneBattle/Panel/ScrollViewRight/Viewport/Content/ImagePrefab4/txtTimeRemaining";
constexpr const char* kHealth = "CanvasUISceneBattle/Panel/ScrollViewUp/ContentCenter/p_health_ship/t_health_ship";
constexpr const char* kBtnStop = "CanvasUISceneBattle/Panel/ScrollViewUp/ContentCenter/p_back/btnStop";
constexpr const char* kPause = "CanvasUISceneBattle/CanvasPause";

}  // namespace battletest
