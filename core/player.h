#pragma once
// The player's stored values, grouped for code that handles them together.
#include <cstdint>
#include <string>

struct player {
    std::string name;
    int32_t prefab_id = 0;
    std::string prefab1, prefab2, prefab3;
    int32_t silver = 0;
    int32_t gold = 0;
    int32_t level = 0;
    int32_t score = 0;

    // Reads every field but name from the store.
    static player FromStore();
};
