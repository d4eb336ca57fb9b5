#include <gtest/gtest.h>

#include <climits>

#include "core/Purse.h"

// Every total of the player goes through this sum: it stops at the ends of
// an int32 instead of wrapping round, for rewards and prices alike.
TEST(PurseTest, SumsStopAtTheEndsOfAStoredInteger) {
    struct Case {
        int32_t total;
        int64_t amount;
        int32_t sum;
    } cases[] = {
        {10, 3, 13},
        {INT32_MAX - 1, 50, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MAX},
        {100, -40, 60},
        {5, -INT64_C(9000000000), INT32_MIN},
        {INT32_MIN, -1, INT32_MIN},
        {INT32_MIN, INT64_MAX, INT32_MAX},
        {0, INT64_MIN, INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(purse::Add(c.total, c.amount), c.sum) << c.total << " + " << c.amount;
}
