#include "mechanisms/Rope.h"
#include "options/PadControls.h"
#include "platform/input/Input.h"
#include "support/SceneFixture.h"

namespace {

// A rope 10 units long along z, drawn up to nothing; its follower starts at the far end and runs
// back toward the beginning; the hook its far end may track stands off to the side.
const char* kRopeLevel = R"({
  "objects": [
    {"name": "Rope", "components": [
      {"type": "Spline", "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 5]}, {"position": [0, 0, 10], "size": 2}]},
      {"type": "SplineRenderer", "clipTo": 0},
      {"type": "Rope", "follower": "/Runner", "computer": ".", "_renderer": ".", "followerPosition": "/Hook"}]},
    {"name": "Runner", "components": [{"type": "SplineFollower", "spline": "/Rope", "direction": "backward", "startPercent": 1}]},
    {"name": "Hook", "transform": {"position": [3, 0, 12]}}
  ]
})";

class RopeTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        input = context.set(std::make_unique<engine::Input>());
        load(kRopeLevel);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            input->beginFrame();
            step();
        }
    }
    void press() {
        input->postMouseButton(0, true);
        frames(1);
        input->postMouseButton(0, false);
        frames(1);
    }
    Rope& rope() { return component<Rope>("/Rope"); }
    engine::Spline& spline() { return component<engine::Spline>("/Rope"); }
    engine::SplineFollower& runner() { return component<engine::SplineFollower>("/Runner"); }
    float clip() { return component<engine::SplineRenderer>("/Rope").clipTo(); }
    engine::Transform& hook() { return object("/Hook").transform(); }
    engine::Input* input = nullptr;
};

TEST_F(RopeTest, EachPressDrawsTheRopeOutAndOneArrivalAtTheBeginningUndoesEverySubscription) {
    press();
    EXPECT_TRUE(runner().follow());
    EXPECT_FLOAT_EQ(runner().followSpeed(), 20.0f);
    EXPECT_GT(clip(), 0.0f);
    press();
    press();
    EXPECT_EQ(runner().onBeginningReached.count(), 3);
    // 10 units at 20 per second: the follower arrives half a second after the first press, when
    // every draw-out (0.4 s each, the latest one writing last) is done.
    frames(18);
    EXPECT_NEAR(clip(), 19.0f / 24.0f, 1e-3);
    EXPECT_TRUE(runner().follow());
    frames(8);
    EXPECT_FALSE(runner().follow());
    EXPECT_EQ(runner().onBeginningReached.count(), 0);
    EXPECT_FLOAT_EQ(clip(), 0.0f) << "the rope vanishes within a hundredth of a second";
    // The next press starts over from the beginning, where the follower now stands.
    press();
    EXPECT_EQ(runner().onBeginningReached.count(), 0) << "a follower switched on at its end arrives at once";
    EXPECT_FALSE(runner().follow());
}

// On the game controller the button that takes things draws the rope out, as a tap does; another
// button does not, and the take button moves with the player's layout.
TEST_F(RopeTest, ThePadsTakeButtonDrawsTheRopeOut) {
    input->postPadConnected(true);
    const auto padPress = [&](const char* button) {
        input->postPadButton(button, true);
        frames(1);
        input->postPadButton(button, false);
        frames(1);
    };
    padPress("y");
    EXPECT_FALSE(runner().follow());
    padPress("a");
    EXPECT_TRUE(runner().follow());
    EXPECT_EQ(runner().onBeginningReached.count(), 1);
    PadControls::bind(settings, PadControls::Take, 3); // Y
    padPress("a");
    EXPECT_EQ(runner().onBeginningReached.count(), 1);
    padPress("y");
    EXPECT_EQ(runner().onBeginningReached.count(), 2);
}

TEST_F(RopeTest, TheFarEndTracksItsTargetInTheSameFrameAndRecaluateWritesBackTheStepBefore) {
    rope().Recaluate = true;
    frames(1);
    EXPECT_EQ(spline().pointCount(), 3) << "nothing cached yet: the rope keeps its points";
    rope().StartFollowing = true;
    frames(1);
    EXPECT_EQ(spline().point(2).position, glm::vec3(3, 0, 12));
    EXPECT_FLOAT_EQ(spline().point(2).size, 2.0f);
    EXPECT_EQ(rope().cached()[2].position, glm::vec3(0, 0, 10))
        << "the cache holds the point before the step";
    hook().setPosition({4, 1, 12});
    frames(1);
    EXPECT_EQ(spline().point(2).position, glm::vec3(4, 1, 12));
    EXPECT_EQ(spline().point(0).position, glm::vec3(0, 0, 0));
    EXPECT_EQ(spline().point(1).position, glm::vec3(0, 0, 5));
    hook().setPosition({5, 2, 12});
    rope().Recaluate = true;
    frames(1);
    EXPECT_FALSE(rope().StartFollowing);
    EXPECT_FALSE(rope().Recaluate);
    EXPECT_EQ(spline().point(2).position, glm::vec3(4, 1, 12));
    hook().setPosition({6, 3, 12});
    frames(2);
    EXPECT_EQ(spline().point(2).position, glm::vec3(4, 1, 12));
}

} // namespace

namespace {

// Two rope tips that start touching a wall: the one at the bender sticks where it touches it, the
// one at a plain wall stays where it was.
const char* kTips = R"({
  "objects": [
    {"name": "Bender", "tag": "RopeBander", "transform": {"position": [1, 0, 0]}, "components": [{"type": "BoxCollider"}]},
    {"name": "Wall", "transform": {"position": [1, 0, 5]}, "components": [{"type": "BoxCollider"}]},
    {"name": "Tip", "transform": {"position": [0.05, 0.2, 0]},
     "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody", "isKinematic": true}, {"type": "RopeInstance"}]},
    {"name": "Tip2", "transform": {"position": [0.05, 0.2, 5]},
     "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody", "isKinematic": true}, {"type": "RopeInstance"}]}
  ]
})";

class RopeTips : public testsupport::SceneFixture {};

TEST_F(RopeTips, ATipSticksWhereItTouchesARopeBanderAndNowhereElse) {
    load(kTips);
    step(3);
    glm::vec3 tip = object("/Tip").transform().position();
    EXPECT_NEAR(tip.x, 0.5f, 0.06f) << "on the bender's face";
    EXPECT_EQ(object("/Tip2").transform().position(), glm::vec3(0.05f, 0.2f, 5.0f));
}

} // namespace
