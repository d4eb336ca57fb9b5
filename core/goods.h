#pragma once
// Counts of the 21 goods in the hold, in the goods list's order.
#include <array>
#include <cstdint>
#include <string>

struct goods {
    int32_t iron = 0, lead = 0, copper = 0, stone = 0, grain = 0, purple = 0, fish = 0, wood = 0, brick = 0,
            amphore = 0, textile = 0, salt = 0, marble = 0, dates = 0, incense = 0, spices = 0, wine = 0,
            olive = 0, oliveoil = 0, grapes = 0, glass = 0;

    // The goods keys in list order; each is also the store key of its count.
    static const std::array<const char*, 21>& Keys();
    static goods FromStore();
    // The count of one key; 0 for a name that is no goods key.
    int32_t Get(const std::string& key) const;
    int32_t* Field(const std::string& key);
};
