#pragma once
// The scene's shared uniform generator (engine::Random) as the wave
// simulation's random source, so seeding it seeds the whole scene.
#include "ocean/OceanSimulation.h"

namespace PhillipsOcean {

class EngineRandom : public UniformRandom {
public:
    void Seed(uint32_t seed) override;
    float Value() override;
};

}  // namespace PhillipsOcean
