/*
 * Reads one stored integer and brings it into lo..hi, writing to the store only when the value had
 * to change.
 */
#include "core/StoredCount.h"

#include "engine/core/Log.h"
#include "engine/store/PersistentStore.h"

namespace storedcount {

int32_t Read(const std::string& key, int32_t lo, int32_t hi) {
    using engine::PersistentStore;
    int32_t value = PersistentStore::GetInt(key);
    if (value >= lo && value <= hi) return value;
    // The nearer bound replaces the value: with 1..3, a stored 0 becomes 1 and a 7 becomes 3.
    int32_t fixed = value < lo ? lo : hi;
    engine::Log::Warning("store: " + engine::LogValue(key) + " held " + std::to_string(value) + ", outside " +
                         std::to_string(lo) + ".." + std::to_string(hi) + "; set to " + std::to_string(fixed));
    PersistentStore::SetInt(key, fixed);
    return fixed;
}

}  // namespace storedcount
