// The elevator's floor buttons in the shipped play level, pressed the way a player presses them.
#include "support/LevelRun.h"
#include "support/Route.h"

namespace {

const char* kPanel = "/Canvas/LiftPanel";

// Chapter 2 starts with the ride down to floor -1. The rider presses -2 during that ride, 1 once
// it has arrived and -2 again on the way up; at the ground floor walks off the car (west) and,
// from outside, presses -1; walks back on and presses -1.
const char* kRideUpAndBack = R"([
  {"at": 1.0, "press": "/Canvas/LiftPanel/FloorNeg2"},
  {"at": 2.5, "press": "/Canvas/LiftPanel/Floor1"},
  {"at": 3.3, "press": "/Canvas/LiftPanel/FloorNeg2"},
  {"at": 4.8, "joystick": [0, -1]},
  {"at": 5.4, "joystick": null},
  {"at": 5.6, "press": "/Canvas/LiftPanel/FloorNeg1"},
  {"at": 5.8, "joystick": [0, 1]},
  {"at": 6.4, "joystick": null},
  {"at": 6.6, "press": "/Canvas/LiftPanel/FloorNeg1"}
])";

struct Moment {
    double seconds;
    float carHeight;
    float playerX;
    float playerHeight;
    float panelAlpha; // 1 ready, 0.35 dimmed while the car moves, 0 hidden
};

class ElevatorRide : public testsupport::LevelRun, public ::testing::WithParamInterface<Moment> {};

// Each press while the car moves and the press from outside the car would have sent it
// elsewhere: to -13 before the ground floor, or down to -1 without its rider.
TEST_P(ElevatorRide, TheRiderGoesBackUpAndDownAgainAndPressesOutOfTurnChangeNothing) {
    const Moment m = GetParam();
    play(2, m.seconds, nlohmann::json::parse(kRideUpAndBack));
    EXPECT_NEAR(height("/Elevator"), m.carHeight, 1e-3);
    EXPECT_NEAR(object("/PlayerRoot/Player")["position"][0].get<float>(), m.playerX, 0.05f);
    EXPECT_NEAR(height("/PlayerRoot/Player"), m.playerHeight, 0.05f);
    EXPECT_NEAR(fields(kPanel, "CanvasGroup")["alpha"].get<float>(), m.panelAlpha, 1e-4);
    EXPECT_EQ(fields(kPanel, "CanvasGroup")["interactable"], m.panelAlpha == 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Moments, ElevatorRide,
                         ::testing::Values(Moment{1.5, -4.767f, 23.0f, -3.88f, 0.35f}, // the start ride
                                           Moment{4.7, 0.0f, 23.0f, 0.83f, 1.0f},      // up at floor 1
                                           Moment{5.5, 0.0f, 17.0f, 0.83f, 0.0f},      // off the car
                                           Moment{9.0, -6.5f, 23.0f, -5.67f, 1.0f}));  // down again

} // namespace

namespace {

class LiftCall : public testsupport::LevelRun {};

// Floor -2 has a call button by the lift's door too: a player there whose car has gone up without
// them walks to it, looks at it and presses Call, and the car comes back down.
TEST_F(LiftCall, OnFloorMinusTwoTheCallButtonBringsTheCarBackDown) {
    testsupport::Route r(180); // chapter 5, after the ride down, facing east
    r.walk(0, 1, 3.2)          // off the car onto floor -2
        .wait(120)             // the car goes up
        .turn(-90)             // north: the call button by the door, ahead
        .wait(40);
    nlohmann::json script = r.script();
    // The car goes up to the ground floor without its rider.
    script.push_back({{"frame", 215},
                      {"set", "/Elevator"},
                      {"type", "Elvator"},
                      {"field", "gotofloorPos1"},
                      {"value", true}});
    const long away = r.frame();
    r.press("/Canvas/MessageBox/Take", 400);
    for (const auto& action : r.script())
        if (action["frame"].get<long>() >= away) script.push_back(action);
    std::string log = playFrames(5, r.frame(), script);
    EXPECT_NE(log.find("Lift called to floor -2"), std::string::npos) << log;
    EXPECT_NEAR(height("/Elevator"), -13.0f, 1e-3);
    EXPECT_GT(object("/PlayerRoot/Player")["position"][0].get<float>(), 25.6f)
        << "the player waited on the floor";
}

} // namespace
