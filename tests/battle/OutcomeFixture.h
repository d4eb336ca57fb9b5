#pragma once
// Battle scenes with nothing but the outcome watcher and three tagged ships
// ("goPlayer", "goEnemy1", "goEnemy2"), a city with the menu and its outcome
// panels, and small enemy and mission files:
//   BattleScene/lane_full     silver 120, score 60 (after earlier 70 and 15), iron 2, glass 1, iron 3
//   BattleScene/lane_nogoods  silver 50, score 30, no loot
//   BattleScene/lane_zero     no silver or score, salt 4
//   BattleScene/lane_one      silver 40, score 10, wine 2
//   ArenaScene/arena_test     silver 200, score 80, stone 1, oliveoil 3, dates 1
//   missions: "goTestTarget" pays 3 (an earlier entry 9), "goNoGold" has no gold
#include <string>

#include "battle/BattleEnding.h"
#include "engine/Engine.h"
#include "engine/testing/GameHarness.h"
#include "tests/support/HarnessFixture.h"

namespace outcometest {

using testsupport::CanvasOn;

inline testsupport::Options Fixture(bool online = true) { return testsupport::Options::Fixture("outcome").Online(online); }

// A store past its first start, in English.
inline void PlayedStore() { testsupport::PlayedStore(); }

// Sinks a ship as the damage model does: it stops counting at once.
inline void Sink(engine::testing::GameHarness& h, const std::string& name) {
    if (engine::GameObject* go = h.Find(name)) go->tag = "Untagged";
}

// The battle's last seconds after the deciding sinking, which end in the frame after.
inline void PlayOutTheEnding(engine::testing::GameHarness& h) { h.Step(static_cast<int>(BattleEnding::kDelay * 60)); }

inline constexpr const char* kResult = "CanvasMissionResult";
inline constexpr const char* kResultText = "CanvasMissionResult/Panel/Panel/PanelMsg/Text";
inline constexpr const char* kOK = "CanvasMissionResult/Panel/Panel/btnOK";
inline constexpr const char* kClose = "CanvasMissionResult/Panel/Panel/btnClose";
inline constexpr const char* kAds = "CanvasMissionResult/CanvasAds";
inline constexpr const char* kAdsWatch = "CanvasMissionResult/CanvasAds/Panel/Panel/btnAds";
inline constexpr const char* kAdsCounter = "CanvasMissionResult/CanvasAds/Panel/Panel/i_quantity/Text";
inline constexpr const char* kWin = "CanvasWinBattle/Panel/Panel/";

}  // namespace outcometest
