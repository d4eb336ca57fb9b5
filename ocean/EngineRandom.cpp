/*
 * Forwards seeding and draws to the engine's shared generator, keeping no state itself.
 */
#include "ocean/EngineRandom.h"

#include "engine/core/Random.h"

namespace PhillipsOcean {

void EngineRandom::Seed(uint32_t seed) { engine::Random::InitState(seed); }

float EngineRandom::Value() { return engine::Random::value(); }

}  // namespace PhillipsOcean
