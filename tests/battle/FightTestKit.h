#pragma once
// Fights on a copy of the battle test content with a few more layouts and
// weapon records:
//   BattleScene/test_patrol   "goSwing" of "goEgyptBoat1" between x 0 and 100 at z 60, speed 1
//   BattleScene/test_dir0, test_dir180   one still "goEgyptHeavyBoat1" "goStill", rotY 0 / 180
//   ArenaScene/test_duel      one "goEgyptHeavyBoat1" "goDuel" at (10, 0, 230), speed 5
//   ArenaScene/test_pair      "goA" and "goB" of "goEgyptHeavyBoat1" side by side at z 150
//   ArenaScene/test_arcs      the same of "goEgyptShallop1", with firing arcs beside them
//   weapon "8": flying child "SphereQuarter", damage 25; weapon "9": "SphereBroken", damage "lots"
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/testing/GameHarness.h"

namespace fighttest {

const std::string& ContentRoot();
std::unique_ptr<engine::testing::GameHarness> Harness();

// Loads the scene and lets the set-up and every ship start.
void Enter(engine::testing::GameHarness& h, const std::string& scene);

// The player stops sailing and stands at `at`, facing +z.
void Anchor(engine::testing::GameHarness& h, const engine::Vector3& at);

// A contact report from an object of this name, as its first touch gives it.
engine::Collision Touch(engine::GameObject* from);

// Roots named after the template, "(Clone)" added.
int Count(const std::string& tmpl);

}  // namespace fighttest
