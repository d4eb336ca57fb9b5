#include "core/Purse.h"

#include <algorithm>
#include <limits>

namespace purse {

int32_t Add(int32_t total, int64_t amount) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // Clamp the amount first: the sum of two in-range values then never overflows 64 bits.
    int64_t sum = static_cast<int64_t>(total) + std::clamp<int64_t>(amount, lo - hi, hi - lo);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, lo, hi));
}

}  // namespace purse
