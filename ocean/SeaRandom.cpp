#include "ocean/SeaRandom.h"

namespace PhillipsOcean {

void SeaRandom::Seed(uint32_t seed) { gen_.seed(seed); }

float SeaRandom::Value() {
    // 24 random bits over [0, 2^24], so both ends can come out
    const uint32_t r = gen_() % ((1u << 24) + 1u);
    return static_cast<float>(r) / static_cast<float>(1u << 24);
}

}  // namespace PhillipsOcean
