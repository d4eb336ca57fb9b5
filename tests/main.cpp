#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read log lines through LogCapture; keep the terminal for test output.
    if (!getenv("GALLEYS_TEST_VERBOSE")) engine::Log::SetQuiet(true);
    return RUN_ALL_TESTS();
}
