#pragma once
// The shared random generator. Seeded from --seed, else from the clock at start.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // Both ends included.
    static float Range(float minInclusive, float maxInclusive);
    // Upper end excluded; returns min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    static float value();  // [0, 1]
};

}  // namespace engine
