#pragma once
// The one sum every total of the player goes through (silver, gold, score,
// goods): it stops at the ends of a stored 32-bit integer instead of wrapping
// round, whatever a damaged store or a large reward holds.
#include <cstdint>

namespace purse {

// total + amount, held within the 32-bit range (amount may be negative: a price paid).
int32_t Add(int32_t total, int64_t amount);

}  // namespace purse
