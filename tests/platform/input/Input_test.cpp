/*
 * Feeds touches, mouse, keys and pad events to the input object and checks the state it shows
 * frame by frame. Post calls only queue an event; beginFrame applies the queue and works out what
 * began, moved, was held or ended, so a test posts, begins a frame and then reads. Touches, the
 * mouse and the pad meet in shared state: the primary pointer, the joystick override and whether
 * the pad is in use. A few calls, such as the script's joystick override and the rumble requests,
 * take effect without a new frame.
 */
#include "platform/input/Input.h"

#include <cmath>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::PointerEventType;
using engine::TouchPhase;

TEST(InputTouches, PhasesFollowTheFingerAcrossFrames) {
    Input input;
    input.postTouchDown(3, {100, 200});
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].id, 3);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(input.pointerDown());

    // A frame without events still matters: it turns Began into Stationary and drops the one-frame
    // pointerDown.
    input.beginFrame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_FALSE(input.pointerDown());

    // Two moves in one frame are merged. The delta runs from the last frame's position to the
    // final one: (130, 180) - (100, 200) = (30, -20).
    input.postTouchMove(3, {110, 190});
    input.postTouchMove(3, {130, 180});
    input.beginFrame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(30, -20));
    EXPECT_EQ(input.touches()[0].position, glm::vec2(130, 180));

    input.beginFrame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(0, 0));

    // A lifted finger stays in the list for one frame as Ended, so that a reader polling once a
    // frame can see it go; the next beginFrame removes it.
    input.postTouchUp(3, {130, 180});
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(input.pointerUp());

    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.pointerUp());
}

// The touch list can show one phase per finger and frame, so Ended is held back to the next frame.
// The pointer flags and events are not delayed: both the press and the release show at once, and
// the release is not reported again with the late Ended.
TEST(InputTouches, ATapWithinOneFrameIsSeenBeginningAndThenEnding) {
    Input input;
    input.postTouchDown(0, {10, 10});
    input.postTouchUp(0, {10, 10});
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(input.pointerDown());
    EXPECT_TRUE(input.pointerUp());
    ASSERT_EQ(input.pointerEvents().size(), 2u);
    EXPECT_EQ(input.pointerEvents()[1].type, PointerEventType::Up);

    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_FALSE(input.pointerUp());

    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputTouches, OnlyTheFirstFingerIsThePrimaryPointer) {
    Input input;
    input.postTouchDown(0, {10, 10});
    input.beginFrame();
    // The second finger counts as a touch, but neither its press nor its release below moves the
    // pointer flags, which follow finger 0.
    input.postTouchDown(1, {500, 10});
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 2);
    EXPECT_FALSE(input.pointerDown());

    input.postTouchUp(1, {500, 10});
    input.beginFrame();
    EXPECT_FALSE(input.pointerUp());

    input.postTouchUp(0, {10, 10});
    input.beginFrame();
    EXPECT_TRUE(input.pointerUp());
}

TEST(InputTouches, EventsPostedMidFrameWaitForTheNextFrame) {
    Input input;
    input.beginFrame();
    // beginFrame has already run, so the state read during this frame must not change until the
    // next one.
    input.postTouchDown(0, {10, 10});
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.pointerDown());
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 1);
}

TEST(InputTouches, MovesOfUnknownFingersAreIgnored) {
    Input input;
    // Finger 7 was never put down, so neither event may create a touch or a pointer event.
    input.postTouchMove(7, {1, 1});
    input.postTouchUp(7, {1, 1});
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.pointerEvents().empty());
    EXPECT_FALSE(input.pointerUp());
}

TEST(InputMouse, ButtonsAxesAndPointerEvents) {
    Input input;
    // The first position gets a frame of its own, so that the next move has something to be
    // measured from.
    input.postMouseMove({100, 100});
    input.beginFrame();
    input.postMouseButton(0, true);
    input.postMouseMove({120, 90});
    input.beginFrame();
    EXPECT_TRUE(input.mouseButton(0));
    EXPECT_TRUE(input.mouseButtonDown(0));
    EXPECT_TRUE(input.pointerDown());
    // An axis reads a tenth of the distance moved: 120 - 100 = 20 gives 2, and 90 - 100 = -10
    // gives -1.
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.0f);
    // The press and the move are two events in posting order, so the press carries the position
    // from before the move.
    ASSERT_EQ(input.pointerEvents().size(), 2u);
    EXPECT_EQ(input.pointerEvents()[0].pointerId, Input::mousePointerId);
    EXPECT_EQ(input.pointerEvents()[0].position, glm::vec2(100, 100));
    EXPECT_EQ(input.touchCount(), 0);

    // With nothing posted the button remains held, while its down flag and the motion last for one
    // frame only.
    input.beginFrame();
    EXPECT_TRUE(input.mouseButton(0));
    EXPECT_FALSE(input.mouseButtonDown(0));
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 0.0f);

    input.postMouseButton(0, false);
    input.beginFrame();
    EXPECT_FALSE(input.mouseButton(0));
    EXPECT_TRUE(input.mouseButtonUp(0));
    EXPECT_TRUE(input.pointerUp());
}

TEST(InputMouse, MotionCountsFromTheFirstPositionHeardNotFromTheCorner) {
    Input input;
    // Measured from (0, 0) this would read as 80 on the X axis; the first position only sets the
    // starting point.
    input.postMouseMove({800, 400});
    input.postMouseButton(0, true);
    input.beginFrame();
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), 0.0f);
    input.postMouseMove({810, 380});
    input.beginFrame();
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), -2.0f);

    // A relative move is a move even when it comes first.
    Input relative;
    relative.postMouseMoveBy({30, 0});
    relative.beginFrame();
    EXPECT_FLOAT_EQ(relative.axis("Mouse X"), 3.0f);
}

// With the mouse acting as a touch, its press gives one pointer event under id 0 instead of one
// under the mouse's own id, so a click is not handled twice. The mouse button can still be read as
// such.
TEST(InputMouse, ActingAsFingerZero) {
    Input input;
    input.setMouseAsTouch(true);
    input.postMouseMove({50, 60});
    input.postMouseButton(0, true);
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].id, 0);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(50, 60));
    EXPECT_TRUE(input.mouseButton(0));
    ASSERT_EQ(input.pointerEvents().size(), 1u);
    EXPECT_EQ(input.pointerEvents()[0].pointerId, 0);

    input.postMouseMove({80, 60});
    input.beginFrame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(30, 0));

    input.postMouseButton(0, false);
    input.beginFrame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(input.pointerUp());
}

TEST(InputKeys, DownHeldAndUpIgnoreCase) {
    Input input;
    // Posted in lower case and asked for in upper case, so the name has to match whatever its
    // case.
    input.postKey("h", true);
    input.beginFrame();
    EXPECT_TRUE(input.keyDown("H"));
    EXPECT_TRUE(input.key("H"));
    input.postKey("H", true); // key repeat is not a new press
    input.beginFrame();
    EXPECT_FALSE(input.keyDown("H"));
    EXPECT_TRUE(input.key("h"));
    input.postKey("H", false);
    input.beginFrame();
    EXPECT_TRUE(input.keyUp("H"));
    EXPECT_FALSE(input.key("H"));
}

// Keys walk at a partial deflection (a key tap must not overshoot a narrow ledge); Shift is the
// full stick, and a script's deflection is taken as it is given.
TEST(InputJoystick, KeysAndScriptOverride) {
    // No expected value means that the keys give no override at all, which is different from an
    // override of (0, 0).
    struct Case {
        std::vector<const char*> keys;
        std::optional<glm::vec2> expected;
    };
    // About 0.707, the share of each axis on a diagonal of length 1, so walking diagonally is no
    // faster than walking straight.
    const float d = std::sqrt(0.5f);
    const float k = Input::kKeyDeflection;
    // Shift alone has no direction, and Left with Right cancels out; both leave the override
    // empty.
    const std::vector<Case> cases = {
        {{}, std::nullopt},
        {{"Up"}, glm::vec2(0, k)},
        {{"A"}, glm::vec2(-k, 0)},
        {{"W", "D"}, glm::vec2(d * k, d * k)},
        {{"W", "Left Shift"}, glm::vec2(0, 1)},
        {{"Right Shift", "S", "A"}, glm::vec2(-d, -d)},
        {{"Left Shift"}, std::nullopt},
        {{"Left", "Right"}, std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh input for each case, so no key stays held from the case before.
        Input input;
        for (const char* k : c.keys)
            input.postKey(k, true);
        input.beginFrame();
        auto got = input.joystickOverride();
        // Must stop the test on a mismatch, because the lines below read the expected value
        // whenever there is a result.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.keys.size();
        if (got) {
            EXPECT_NEAR(got->x, c.expected->x, 1e-6f);
            EXPECT_NEAR(got->y, c.expected->y, 1e-6f);
        }
    }

    Input input;
    input.postKey("W", true);
    input.beginFrame();
    // The script's value wins while W is still held, and clearing it brings the key's deflection
    // back without a new frame.
    input.setJoystickOverride(glm::vec2(0.5f, 0));
    EXPECT_EQ(input.joystickOverride(), glm::vec2(0.5f, 0));
    input.setJoystickOverride(std::nullopt);
    EXPECT_EQ(input.joystickOverride(), glm::vec2(0, k));
}

} // namespace

namespace {

// The sticks keep a dead zone and still reach full at the rim; a trigger past half way is a
// button of its name until it falls below a third; the pad is in use from its first push until a
// finger or the mouse goes down; a lost focus or a pad unplugged lets go of everything it held.
TEST(InputPad, SticksTriggersButtonsAndWhetherThePadIsInUse) {
    Input input;
    EXPECT_FALSE(input.padConnected());
    input.postPadAxis("leftx", 0.15f);
    input.beginFrame();
    EXPECT_TRUE(input.padConnected()); // heard from, so there
    EXPECT_EQ(input.padLeftStick(), glm::vec2(0.0f));
    EXPECT_FALSE(input.joystickOverride().has_value());
    EXPECT_FALSE(input.padInUse());

    // The left stick's X returns to zero so that only Y is pushed.
    input.postPadAxis("leftx", 0.0f);
    input.postPadAxis("lefty", 1.0f);
    input.postPadAxis("rightx", -0.6f);
    input.beginFrame();
    EXPECT_EQ(input.padLeftStick(), glm::vec2(0, 1));
    EXPECT_EQ(input.joystickOverride(), glm::vec2(0, 1)); // the on-screen joystick walks by it
    // Fits a dead zone of 0.2 with the rest stretched to the full range: (0.6 - 0.2) / (1 - 0.2) =
    // 0.5.
    EXPECT_NEAR(input.padRightStick().x, -0.5f, 1e-6f);
    EXPECT_TRUE(input.padInUse());

    input.postPadAxis("righttrigger", 0.6f);
    input.beginFrame();
    EXPECT_TRUE(input.padButtonDown("righttrigger"));
    // 0.4 lies between the two thresholds. It would not press the trigger but does not release it
    // either, so a value wavering near half way does not cause repeated presses.
    input.postPadAxis("righttrigger", 0.4f);
    input.beginFrame();
    EXPECT_TRUE(input.padButton("righttrigger"));
    EXPECT_FALSE(input.padButtonDown("righttrigger"));
    input.postPadAxis("righttrigger", 0.2f);
    input.beginFrame();
    EXPECT_TRUE(input.padButtonUp("righttrigger"));

    // The left stick is still pushed fully up here, yet the touch takes the pad out of use; the
    // button press below brings it back.
    input.postTouchDown(0, {100, 100});
    input.beginFrame();
    EXPECT_FALSE(input.padInUse());
    input.postPadButton("a", true);
    input.beginFrame();
    EXPECT_TRUE(input.padButtonDown("a"));
    EXPECT_TRUE(input.padInUse());

    // No release or axis event was posted, so the button's release and the centred stick come from
    // the lost focus alone.
    input.postFocusLost();
    input.beginFrame();
    EXPECT_TRUE(input.padButtonUp("a"));
    EXPECT_EQ(input.padLeftStick(), glm::vec2(0.0f));
    EXPECT_FALSE(input.joystickOverride().has_value());

    // The press and the unplugging fall in the same frame, and the press must not outlive the pad.
    input.postPadButton("b", true);
    input.postPadConnected(false);
    input.beginFrame();
    EXPECT_FALSE(input.padConnected());
    EXPECT_FALSE(input.padButton("b"));
    EXPECT_FALSE(input.padInUse());
}

// A rumble asked for with no pad is dropped; with one, the frame's strongest ask is served once.
TEST(InputPad, ARumbleGoesToAConnectedPadOnce) {
    Input input;
    input.rumble(0.5f, 0.2);
    EXPECT_FALSE(input.takeRumble().has_value());
    input.postPadConnected(true);
    input.beginFrame();
    // The strongest request is kept whole, with its own 0.25 seconds, rather than joined with the
    // longer time of a weaker one. Taking it clears it.
    input.rumble(0.3f, 0.1);
    input.rumble(0.8f, 0.25);
    input.rumble(0.4f, 0.5);
    const auto r = input.takeRumble();
    ASSERT_TRUE(r.has_value());
    EXPECT_FLOAT_EQ(r->strength, 0.8f);
    EXPECT_DOUBLE_EQ(r->seconds, 0.25);
    EXPECT_FALSE(input.takeRumble().has_value());
}

} // namespace
