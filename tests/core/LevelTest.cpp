#include <gtest/gtest.h>

#include "core/Level.h"

// The city menu and the level file keeper both take the level from here.
TEST(LevelTest, ALevelForEvery500Points) {
    struct Case {
        int score, level;
        float progress;
    };
    const Case cases[] = {
        {-1, 0, 0.0f}, {0, 0, 0.0f}, {499, 0, 0.998f}, {500, 1, 0.0f}, {999, 1, 0.998f}, {1000, 2, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(level::LevelForScore(c.score), c.level);
        EXPECT_FLOAT_EQ(level::LevelProgress(c.score), c.progress);
    }
}
