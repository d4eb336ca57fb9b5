#include "engine/core/Random.h"

#include <chrono>
#include <random>

#include "engine/core/Context.h"

namespace engine {

namespace {
// Seeded from the clock unless InitState gives a seed (--seed, tests).
struct State {
    std::mt19937 gen{static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
};

std::mt19937& Generator() { return Context::Get().State<State>().gen; }
}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

float Random::Range(float a, float b) {
    if (b < a) std::swap(a, b);
    // 24 random bits over [0, 2^24] so both ends can come out
    uint32_t r = Generator()() % ((1u << 24) + 1u);
    return a + (b - a) * (static_cast<float>(r) / static_cast<float>(1u << 24));
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(Generator());
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
