/*
 * Draws random numbers from one Mersenne Twister kept in a Context slot beside the optional run
 * seed. All draws share its sequence, so a replay needs the same seed and the same order of calls.
 * Context::Reset drops both, and the next use starts from the clock.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <random>

#include "engine/core/Context.h"

namespace engine {

namespace {
// Seeded from the clock unless InitState gives a seed (--seed, tests).
uint32_t ClockSeed() { return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()); }

struct State {
    std::mt19937 gen{ClockSeed()};
    std::optional<uint32_t> runSeed;
};

State& Shared() { return Context::Get().State<State>(); }
std::mt19937& Generator() { return Shared().gen; }
}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

// Takes effect at the next Reseed; the current sequence goes on.
void Random::SetRunSeed(std::optional<uint32_t> seed) { Shared().runSeed = seed; }
std::optional<uint32_t> Random::RunSeed() { return Shared().runSeed; }
void Random::Reseed() { Generator().seed(Shared().runSeed.value_or(ClockSeed())); }

float Random::Range(float a, float b) {
    if (b < a) std::swap(a, b);
    // 24 random bits over [0, 2^24] so both ends can come out
    uint32_t r = Generator()() % ((1u << 24) + 1u);
    // Range(2, 6) with r = 2^23 gives 2 + 4 * 0.5 = 4.
    return a + (b - a) * (static_cast<float>(r) / static_cast<float>(1u << 24));
}

int Random::Range(int a, int b) {
    // An empty range draws nothing, so the sequence does not advance.
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(Generator());
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
