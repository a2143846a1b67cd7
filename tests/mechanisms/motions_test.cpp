/*
 * Drives one small level on a simulated clock and checks where a sliding leaf, a turntable, a fan
 * and a swinging camera stand after given times. Setup loads the level and runs one step, so a
 * test begins with its components already started. Slides are judged by the leaf's position, turns
 * by the yaw and by the number of live tweens. The watcher's swing is itself a tween, so those
 * counts include one that no test starts.
 */
#include "mechanisms/CameraRotations.h"
#include "mechanisms/DoorAnimation.h"
#include "mechanisms/Rotator.h"
#include "mechanisms/rotateObj.h"
#include "support/SceneFixture.h"

namespace {

// The leaf starts at (1, 0, 2) and moveDir differs from that on all three axes, so a slide along a
// wrong axis shows up in the position.
const char* kMotionsLevel = R"({
  "objects": [
    {"name": "Gate", "components": [{"type": "DoorAnimation", "DoorMesh": "/Gate/Leaf", "moveDir": [6, 4, -8], "time": 1.5}],
     "children": [{"name": "Leaf", "transform": {"position": [1, 0, 2]}}]},
    {"name": "Turntable", "transform": {"rotation": [0, 30, 0]}, "components": [{"type": "Rotator"}]},
    {"name": "Fan", "components": [{"type": "rotateObj"}]},
    {"name": "Watcher", "transform": {"rotation": [0, 10, 0]}, "components": [{"type": "CameraRotations"}]}
  ]
})";

class Motions : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        load(kMotionsLevel);
        step();
    }
    DoorAnimation& gate() { return component<DoorAnimation>("/Gate"); }
    glm::vec3 leaf() { return object("/Gate/Leaf").transform().position(); }
    Rotator& turntable() { return component<Rotator>("/Turntable"); }
    float yaw() { return object("/Turntable").transform().eulerAngles().y; }
};

struct Slide {
    const char* name;
    void (DoorAnimation::*op)();
    int axis;
};

class Slides : public Motions, public ::testing::WithParamInterface<Slide> {};

TEST_P(Slides, MoveOnlyTheirAxisToTheTargetInTime) {
    const Slide& s = GetParam();
    glm::vec3 start = leaf();
    (gate().*s.op)();
    stepSeconds(0.75);
    glm::vec3 half = leaf();
    for (int a = 0; a < 3; ++a) {
        // moveDir is the end position, not an offset: halfway along z from 2 to -8 is (2 - 8) / 2
        // = -3. The midpoint also pins the slide to constant speed.
        float expected = a == s.axis ? (start[a] + gate().moveDir[a]) / 2 : start[a];
        EXPECT_NEAR(half[a], expected, 0.05f) << "axis " << a;
    }
    // 0.75 + 0.8 = 1.55 s, just past the 1.5 s slide, so the exact target is expected from here
    // on.
    stepSeconds(0.8);
    EXPECT_FLOAT_EQ(leaf()[s.axis], gate().moveDir[s.axis]);
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(leaf()[s.axis], gate().moveDir[s.axis]) << "it stays there";
}

INSTANTIATE_TEST_SUITE_P(DoorAnimation, Slides,
                         ::testing::Values(Slide{"DoorOpenOnly", &DoorAnimation::DoorOpenOnly, 1},
                                           Slide{"BrigdeOpenZOnly", &DoorAnimation::BrigdeOpenZOnly, 2},
                                           Slide{"BrigdeOpenXOnly", &DoorAnimation::BrigdeOpenXOnly, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Motions, OpenAndCloseReachesTheTargetThenComesBackToWhereItStarted) {
    gate().DoorOpen_And_Close();
    stepSeconds(1.5);
    EXPECT_NEAR(leaf().y, 4.0f, 1e-4);
    // The way back takes another 1.5 s: at 2.25 s the leaf is halfway down from 4 to 0. The last
    // extra second shows that the cycle does not repeat.
    stepSeconds(0.75);
    EXPECT_NEAR(leaf().y, 2.0f, 0.05f);
    stepSeconds(0.75);
    EXPECT_NEAR(leaf().y, 0.0f, 1e-4);
    stepSeconds(1.0);
    EXPECT_NEAR(leaf().y, 0.0f, 1e-4);
}

TEST_F(Motions, TwoBridgeAxesMoveAtOnceEachByItsOwnSlide) {
    gate().BrigdeOpenZOnly();
    stepSeconds(0.5);
    gate().BrigdeOpenXOnly();
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(leaf().z, -8.0f);
    // The x slide began 0.5 s later and has run 1.0 of its 1.5 s, so it is two thirds of the way
    // from 1 to 6, about 4.33, while z is already done.
    EXPECT_NEAR(leaf().x, 1.0f + 5.0f * 2 / 3, 0.05f);
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(leaf().x, 6.0f);
    EXPECT_FLOAT_EQ(leaf().z, -8.0f);
}

TEST_F(Motions, AHalfTurnBackFromThirtyRefusesTheOthersButNotTheQuarterTurnOn) {
    turntable().RotateObjectNegative180();
    EXPECT_FALSE(turntable().rotating()) << "refusing starts with the turn's first step";
    step();
    EXPECT_TRUE(turntable().rotating());
    // One frame was spent by the step above; taking it off puts the check at exactly one second,
    // half of the two-second turn.
    stepSeconds(1.0 - SceneFixture::kFrame);
    EXPECT_NEAR(yaw(), 300.0f, 0.1f); // 30 - 90, as the transform reports it
    std::size_t tweens = scene->tweens().count();
    turntable().RotateObjectNegative90();
    turntable().RotateObjectPositive180();
    // A refused turn adds no tween, so an unchanged count is the proof of refusal.
    EXPECT_EQ(scene->tweens().count(), tweens);
    turntable().RotateObjectPositive90(); // from 300 to 390, both turns writing the yaw
    EXPECT_EQ(scene->tweens().count(), tweens + 1);
    // The quarter turn also lasts two seconds, so after one it stands at 300 + 45. The half turn
    // ends in this same second, but its writes are overwritten.
    stepSeconds(1.0);
    EXPECT_NEAR(yaw(), 300.0f + 45.0f, 0.1f) << "the later turn writes last";
    stepSeconds(1.0);
    EXPECT_NEAR(yaw(), 30.0f, 0.1f);
    EXPECT_FALSE(turntable().rotating());
    // With both turns over, the same call that was refused above is accepted.
    turntable().RotateObjectNegative90();
    EXPECT_EQ(scene->tweens().count(), 2u) << "the watcher's swing and the new turn";
}

TEST_F(Motions, TurnsAskedBeforeAnyStepAllStartAndTheDebugFlagsAreServedOnce) {
    turntable().RotateObjectNegative90();
    turntable().RotateObjectNegative90();
    EXPECT_EQ(scene->tweens().count(), 2u + 1u); // and the watcher's swing
    stepSeconds(2.0);
    // Both turns start from 30 and end at -60, reported as 300. They do not add up, because
    // neither had moved the yaw when the other was asked for.
    EXPECT_NEAR(yaw(), 300.0f, 0.1f);
    turntable().DebugRotatePositive = true;
    step();
    EXPECT_FALSE(turntable().DebugRotatePositive);
    stepSeconds(2.0);
    EXPECT_NEAR(yaw(), 30.0f, 0.1f);
}

TEST_F(Motions, TheFanTurnsHalfADegreePerFrameAtFiftyFrames) {
    step(1, 0.02);
    // Measuring from here leaves out whatever the fan turned during setup; ten frames of half a
    // degree then give 5.
    float z0 = object("/Fan").transform().localEulerAngles().z;
    step(10, 0.02);
    EXPECT_NEAR(object("/Fan").transform().localEulerAngles().z - z0, 5.0f, 1e-3);
}

TEST_F(Motions, TheWatchingCameraSwingsOutToSixtyAndBack) {
    stepSeconds(8.0);
    EXPECT_NEAR(object("/Watcher").transform().localEulerAngles().y, 60.0f, 0.1f);
    stepSeconds(8.0);
    EXPECT_NEAR(object("/Watcher").transform().localEulerAngles().y, 10.0f, 0.1f);
}

} // namespace
