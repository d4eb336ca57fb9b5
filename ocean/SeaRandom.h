#pragma once
// The sea's own uniform generator. The spectrum seeds it with 0, so every run
// draws the same sea, and no other draw of the scene (a battle's spread, its
// random picks) depends on the sea having been made.
#include <random>

#include "ocean/OceanSimulation.h"

namespace PhillipsOcean {

class SeaRandom : public UniformRandom {
public:
    void Seed(uint32_t seed) override;
    float Value() override;  // [0, 1], both ends included

private:
    std::mt19937 gen_;
};

}  // namespace PhillipsOcean
