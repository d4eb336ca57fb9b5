/*
 * Turns rates into per-frame shares and per-step angles; no elapsed time eases nothing.
 */
#include "battle/BattleTime.h"

#include <cmath>

#include "engine/Engine.h"

float BattleTime::Ease(float rate, float dt) { return dt > 0 ? 1.0f - std::exp(-rate * dt) : 0.0f; }

float BattleTime::PerStep(float degrees) { return degrees * engine::Time::fixedDeltaTime / kStep; }
