/*
 * Feeds SDL events, built by hand or raised by a virtual controller, to SdlInput::handleEvent and
 * checks what Input then reports. Events handed over become visible to queries after
 * input.beginFrame(), so the tests handle events, begin a frame and then look. Edges such as
 * keyDown or TouchPhase::Began belong to one frame, which is why some tests run several. The
 * hand-built cases make no SDL call of their own; the controller case loads the library and is
 * skipped when that fails.
 */
#include "platform/input/SdlInput.h"

#include "platform/input/Input.h"
#include "platform/sdl/SdlLibrary.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::SdlInput;

// The default `which` of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks a button event
// that SDL made out of a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// Finger coordinates are fractions of the window from 0 to 1 with y down, not pixels as for the
// mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(SdlInput, WindowPositionsAreFlippedToYUp) {
    Input input;
    input.setScreenSize({800, 600});
    SdlInput sdl(input);
    sdl.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 100));
    input.beginFrame();
    EXPECT_TRUE(input.mouseButton(0));
    // SDL counts y from the top: 600 - 100 = 500.
    EXPECT_EQ(input.mousePosition(), glm::vec2(10, 500));
}

TEST(SdlInput, MouseEventsMirroredFromFingersAreIgnored) {
    Input input;
    SdlInput sdl(input);
    EXPECT_FALSE(sdl.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID)));
    input.beginFrame();
    EXPECT_FALSE(input.mouseButton(0));
}

TEST(SdlInput, FingersGetSmallIdsAndScreenPixels) {
    Input input;
    input.setScreenSize({1000, 500});
    SdlInput sdl(input);
    sdl.handleEvent(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.2f));
    sdl.handleEvent(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    // Ids are handed out from 0 in order of arrival, whatever SDL's own finger ids are (9001
    // here). The position is 0.25 * 1000 = 250 across and (1 - 0.2) * 500 = 400 up.
    EXPECT_EQ(input.touches()[0].id, 0);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(250, 400));
    EXPECT_EQ(input.touches()[1].id, 1);

    // The release and the new touch fall in the same frame, so id 0 has to be free again before
    // beginFrame runs.
    sdl.handleEvent(finger(SDL_FINGERUP, 9001, 0.25f, 0.2f));
    sdl.handleEvent(finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
    input.beginFrame();
    // The freed id 0 goes to the next finger; finger 1 keeps its id.
    ASSERT_NE(input.touchById(1), nullptr);
    // Finger 77 sent nothing since the last frame, yet it must stay in the list.
    EXPECT_EQ(input.touchById(1)->phase, engine::TouchPhase::Stationary);
    ASSERT_NE(input.touchById(0), nullptr);
    EXPECT_EQ(input.touchById(0)->phase, engine::TouchPhase::Began);
}

TEST(SdlInput, KeysArriveByName) {
    Input input;
    SdlInput sdl(input);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_h;
    sdl.handleEvent(e);
    e.key.keysym.sym = SDLK_F1;
    sdl.handleEvent(e);
    e.key.keysym.sym = SDLK_LEFT;
    sdl.handleEvent(e);
    input.beginFrame();
    EXPECT_TRUE(input.keyDown("H"));
    EXPECT_TRUE(input.keyDown("F1"));
    // The arrow key shows up as a stick pushed left, with nothing on the y axis.
    EXPECT_EQ(input.joystickOverride(), glm::vec2(-Input::kKeyDeflection, 0));
}

TEST(SdlInput, APhonesBackButtonIsEscape) {
    Input input;
    SdlInput sdl(input);
    SDL_Event e{};
    e.key.keysym.sym = SDLK_AC_BACK;
    // One frame per event: the press must be seen as down in the first pass, and no longer in the
    // second.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        e.type = type;
        sdl.handleEvent(e);
        input.beginFrame();
        EXPECT_EQ(input.keyDown("Escape"), type == SDL_KEYDOWN);
    }
    // The last frame held the release, so the up edge is set while the held state is already gone.
    EXPECT_TRUE(input.keyUp("Escape"));
    EXPECT_FALSE(input.key("Escape"));
}

} // namespace

namespace {

// SDL's own virtual game controller, driven as a script drives it: its arrival, sticks, triggers
// and buttons come back through SDL's controller events as a real pad's do, and reach the game's
// input with y up.
TEST(SdlInput, AVirtualControllerReachesTheInputThroughSdlsEvents) {
    Input input;
    SdlInput backend(input);
    std::string why;
    // Has to come before the first call through engine::sdl(). A machine without SDL skips the
    // test and gives the reason.
    if (!engine::SdlLibrary::load(&why)) GTEST_SKIP() << why;
    // Lets controller events through while the program has no focus; the override priority beats a
    // value set in the environment.
    engine::sdl().SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", SDL_HINT_OVERRIDE);
    ASSERT_TRUE(backend.openPads("", &why)) << why;
    engine::VirtualPad* pad = backend.attachVirtualPad(&why);
    ASSERT_NE(pad, nullptr) << why;
    // Empties SDL's queue first and begins one frame after it, so everything queued lands in the
    // same frame.
    auto pump = [&] {
        SDL_Event e;
        while (engine::sdl().PollEvent(&e))
            backend.handleEvent(e);
        input.beginFrame();
    };
    // The pad's arrival is itself an event, so padConnected() is checked after a pump.
    pump();
    EXPECT_TRUE(input.padConnected());
    EXPECT_TRUE(pad->setAxis("lefty", 1.0f));
    EXPECT_TRUE(pad->setAxis("rightx", -1.0f));
    EXPECT_TRUE(pad->setAxis("lefttrigger", 1.0f));
    EXPECT_TRUE(pad->setButton("start", true));
    // A name that is no button is turned down by the return value.
    EXPECT_FALSE(pad->setButton("turbo", true));
    pump();
    // SDL carries axes as 16-bit integers, whose steps of about 1/32767 (0.00003) fit inside the
    // tolerance.
    EXPECT_NEAR(input.padAxis("lefty"), 1.0f, 1e-4f);
    EXPECT_NEAR(input.padRightStick().x, -1.0f, 1e-4f);
    // The trigger was set as an axis, but pulled fully it also counts as a button.
    EXPECT_TRUE(input.padButtonDown("lefttrigger"));
    EXPECT_TRUE(input.padButtonDown("start"));
    pad->setButton("start", false);
    pump();
    EXPECT_TRUE(input.padButtonUp("start"));
    // Without a motor it stays still, and nothing breaks.
    input.rumble(1.0f, 0.1);
    backend.serveRumble();
}

} // namespace
