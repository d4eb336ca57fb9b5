#pragma once
// The shared random generator. Seeded from --seed, else from the clock at start;
// a new battle seeds it again the same way (Reseed), so battles differ from one
// another unless a seed was given, and replay exactly when one was.
#include <cstdint>
#include <optional>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // The run's own seed (--seed, a test's), kept for Reseed; none = the clock.
    static void SetRunSeed(std::optional<uint32_t> seed);
    static std::optional<uint32_t> RunSeed();
    // Seeds from the run's seed when there is one, else from the clock.
    static void Reseed();
    // Both ends included.
    static float Range(float minInclusive, float maxInclusive);
    // Upper end excluded; returns min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    static float value();  // [0, 1]
};

}  // namespace engine
