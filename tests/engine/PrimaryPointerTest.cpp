#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/testing/GameHarness.h"
#include "tests/support/HarnessFixture.h"

using engine::Input;
using engine::testing::GameHarness;

namespace {

struct Seen {
    bool down, held, up;
    float x, y;  // mousePosition, origin bottom left
};
Seen Now() {
    auto p = Input::mousePosition();
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), p.x, p.y};
}
void Expect(const Seen& s, bool down, bool held, bool up, float x, float y) {
    EXPECT_EQ(s.down, down);
    EXPECT_EQ(s.held, held);
    EXPECT_EQ(s.up, up);
    EXPECT_FLOAT_EQ(s.x, x);
    EXPECT_FLOAT_EQ(s.y, y);
}

}  // namespace

// Button 0 is the left mouse button or, on a screen without a mouse, the first
// finger: the map drags and map objects are picked by it on a phone too.
TEST(PrimaryPointer, TheFirstFingerIsButtonZeroUntilItLifts) {
    GameHarness h(testsupport::Options().Size(1280, 720));
    h.LoadScene("Empty");
    h.Step(1);
    h.PointerDown(100, 620, 1);  // a finger (720 - 620 = 100 from the bottom)
    h.Step(1);
    Expect(Now(), true, true, false, 100, 100);
    h.PointerDown(900, 120, 2);  // a second finger does not take it over
    h.PointerMove(150, 600, 1);
    h.Step(1);
    Expect(Now(), false, true, false, 150, 120);
    h.PointerUp(150, 600, 1);
    h.Step(1);
    Expect(Now(), false, false, true, 150, 120);
    h.PointerMove(950, 100, 2);  // the finger left down is not the primary one
    h.Step(1);
    Expect(Now(), false, false, false, 150, 120);
    h.PointerUp(950, 100, 2);
    h.Step(1);
    // The mouse is button 0 as before, and takes it even from a finger.
    h.PointerDown(300, 700, 1);
    h.PointerDown(640, 360, 0);
    h.Step(1);
    Expect(Now(), true, true, false, 640, 360);
    h.PointerUp(300, 700, 1);
    h.Step(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    h.PointerUp(640, 360, 0);
    h.Step(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}
