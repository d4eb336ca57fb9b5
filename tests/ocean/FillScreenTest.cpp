/*
 * Checks that the x scale follows the integer quotient of width over height: 2560x1080 gives 2 and
 * so 10, while portrait and zero height both give 0.
 */
#include <gtest/gtest.h>

#include "ocean/FillScreen.h"

TEST(FillScreenTest, WidthScalesByTheWholeNumberAspect) {
    struct Case {
        int width, height;
        float x;
    };
    // Orthographic size 10: z scale 5, x scale 5 * Q.
    for (const Case c : {Case{1920, 1080, 5}, Case{1080, 1920, 0}, Case{2560, 1080, 10}, Case{1000, 1000, 5},
                         Case{800, 0, 0}}) {
        const glm::vec3 s = FillScreen::ScaleFor(10.0f, c.width, c.height);
        EXPECT_EQ(s, glm::vec3(c.x, 1, 5)) << c.width << "x" << c.height;
    }
}
