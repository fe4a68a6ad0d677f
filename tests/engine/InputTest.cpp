/*
 * Checks the input state by itself, with no engine or loop: the tests feed in key and pointer
 * events, read the state back, and call EndFrame to pass to the next frame. Edges such as
 * GetKeyDown end there, while a held key or touch goes on.
 */
#include "engine/core/Input.h"

#include <gtest/gtest.h>

namespace {

using eng::Input;
using eng::Key;
using eng::TouchPhase;

TEST(Input, KeyEdgesLastOneFrame) {
    Input in;
    in.KeyDown(Key::Escape);
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.BackKeyDown());
    EXPECT_TRUE(in.GetKey(Key::Escape));
    in.EndFrame();
    EXPECT_FALSE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKey(Key::Escape));
    in.KeyUp(Key::Escape);
    EXPECT_TRUE(in.GetKeyUp(Key::Escape));
    in.EndFrame();
    EXPECT_FALSE(in.GetKey(Key::Escape));
}

TEST(Input, PrimaryPointerIsTouchZero) {
    Input in;
    in.PointerDown(0, {10, 10});
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    in.EndFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.PointerMove({50, 10});
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // The move from x 10 to x 50 gives 40.
    EXPECT_FLOAT_EQ(in.GetTouch(0).deltaPosition.x, 40);
    in.EndFrame();
    in.PointerUp(0, {50, 10});
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    in.EndFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

// A touch shows one phase per frame, so the end of a quick tap waits for the next frame, though
// both mouse edges show at once. The touch is gone only after the second EndFrame.
TEST(Input, TapWithinOneFrameShowsBeganThenEnded) {
    Input in;
    in.PointerDown(0, {5, 5});
    in.PointerUp(0, {5, 5});
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    in.EndFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.EndFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

} // namespace
