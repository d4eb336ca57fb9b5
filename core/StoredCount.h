#pragma once
// Counts read from the store within the range the game gives them. A count
// outside it (a damaged or hand-edited store) is put right in the store with
// one log line, so the rest of the game, and the next start, see the same value.
#include <cstdint>
#include <limits>
#include <string>

namespace storedcount {

int32_t Read(const std::string& key, int32_t lo, int32_t hi = std::numeric_limits<int32_t>::max());

}  // namespace storedcount
