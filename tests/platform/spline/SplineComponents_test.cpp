/*
 * Loads a small scene with a rope and a hook, then drives the spline components in it through
 * simulated time. The tests change a component, step the scene, and read the result back from the
 * hook's transform, the follower's percent, its notifications or the generated mesh. The scene
 * must be loaded before the accessors are used, because they look components up by object path.
 * The rope object sits at y = 2, which keeps world and local positions distinguishable throughout.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineRenderer.h"
#include "support/SceneFixture.h"

namespace engine {

// A component whose handler adds to a counter shared by all instances, so the total can be read
// without going through an instance that may have been destroyed. The static outlives a test, so a
// test resets it before counting.
class BeginningCounter : public Component {
    GRIP_COMPONENT(BeginningCounter)
    void hit(double) { ++hits(); }
    static int& hits() {
        static int count = 0;
        return count;
    }
};

GRIP_REGISTER(BeginningCounter) {
}

namespace {

using testsupport::SceneFixture;

// A straight ten-unit rope along +x, its spline object moved to (0, 2, 0); the follower starts at
// the far end and heads back to the beginning at 5 units per second.
const char* kRopeScene = R"({"objects": [
  {"name": "Rope", "transform": {"position": [0, 2, 0]}, "components": [
    {"type": "Spline", "points": [{"position": [0, 0, 0]}, {"position": [5, 0, 0]}, {"position": [10, 0, 0]}]},
    {"type": "SplineRenderer", "width": 0.2, "clipTo": 0.5, "shape": "tube", "sides": 8}]},
  {"name": "Hook", "components": [
    {"type": "SplineFollower", "spline": "/Rope", "followSpeed": 5, "direction": "backward", "startPercent": 1}]}
]})";

void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class SplineComponentTest : public SceneFixture {
protected:
    Spline& spline() { return component<Spline>("/Rope"); }
    SplineFollower& follower() { return component<SplineFollower>("/Hook"); }
};

TEST_F(SplineComponentTest, PointsAreWrittenLocallyAndReadInWorldSpace) {
    load(kRopeScene);
    expectNear(spline().evaluatePosition(0.0), {0, 2, 0});
    expectNear(spline().evaluatePosition(0.5), {5, 2, 0});
    expectNear(spline().evaluatePosition(1.0), {10, 2, 0});
    EXPECT_NEAR(spline().calculateLength(), 10.0, 1e-3);
    expectNear(spline().points()[2].position, {10, 2, 0});
    // Passing false gives the stored local points; the default adds the object's transform, hence
    // y = 0 here against y = 2 above.
    expectNear(spline().points(false)[2].position, {10, 0, 0});
    object("/Rope").transform().setPosition({0, 0, 0});
    expectNear(spline().evaluatePosition(1.0), {10, 0, 0});
}

TEST_F(SplineComponentTest, SetPointAndSetPointsTakeWorldPositions) {
    load(kRopeScene);
    SplinePoint far = spline().point(2);
    far.position = {10, 7, 0};
    spline().setPoint(2, far);
    // World y = 7 on an object at y = 2 is stored as local y = 5.
    expectNear(spline().points(false)[2].position, {10, 5, 0});
    expectNear(spline().evaluatePosition(1.0), {10, 7, 0});
    auto cached = spline().points();
    // This edits a copy; the spline changes when setPoints takes it back. The comparison after
    // that is exact, so the way from world to local and back may not disturb these values.
    cached[1].position = {4, 2, 0};
    spline().setPoints(cached);
    EXPECT_EQ(spline().points(), cached);
    // An index past the end neither grows the spline nor alters a point; it leaves a log entry
    // naming the object.
    spline().setPoint(9, far);
    EXPECT_EQ(spline().pointCount(), 3);
    EXPECT_TRUE(log.contains("Spline on /Rope: no point 9 to set (it has 3)"));
}

TEST_F(SplineComponentTest, FollowerTravelsAtItsSpeedOnlyWhileFollowing) {
    load(kRopeScene);
    step();
    // The hook is already placed on the rope at its start percent although it is not following
    // yet; the next half second must not move it.
    expectNear(object("/Hook").transform().position(), {10, 2, 0});
    stepSeconds(0.5);
    expectNear(object("/Hook").transform().position(), {10, 2, 0});
    follower().setFollow(true);
    stepSeconds(1.0);
    // One second at 5 units per second from x = 10 leads to x = 5. The hook also turns to face its
    // direction of travel, which is -x when going backward.
    EXPECT_NEAR(object("/Hook").transform().position().x, 5.0f, 0.01f);
    glm::vec3 facing = object("/Hook").transform().forward();
    expectNear(facing, {-1, 0, 0}, 1e-3f);
}

TEST_F(SplineComponentTest, ReachingTheBeginningNotifiesEverySubscriptionOnce) {
    load(kRopeScene);
    struct Listener {
        SplineFollower* follower;
        std::vector<double> heard;
        void onBeginning(double percent) {
            heard.push_back(percent);
            // Each call drops one of the three subscriptions while the signal is still emitting.
            // All three calls must arrive all the same, and none may be left afterwards.
            follower->onBeginningReached.remove(this, &Listener::onBeginning);
        }
    } listener{&follower(), {}};
    for (int i = 0; i < 3; ++i)
        follower().onBeginningReached.add(&listener, &Listener::onBeginning);
    int ends = 0;
    follower().onEndReached.add([&](double) { ++ends; });
    follower().setFollow(true);
    // The ten units take 2 s at this speed. After 1.9 s the hook is half a unit short, so nothing
    // has been told; the next 0.2 s carries it past the beginning, where it stops at exactly 0.
    stepSeconds(1.9);
    EXPECT_TRUE(listener.heard.empty());
    stepSeconds(0.2);
    EXPECT_EQ(listener.heard, (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_EQ(follower().onBeginningReached.count(), 0);
    EXPECT_EQ(ends, 0);
    expectNear(object("/Hook").transform().position(), {0, 2, 0});
}

TEST_F(SplineComponentTest, StayingAtTheEndDoesNotRepeatButSwitchingFollowOnAgainDoes) {
    load(kRopeScene);
    int heard = 0;
    follower().onBeginningReached.add([&](double) { ++heard; });
    follower().setFollow(true);
    // Arrival comes after 2 s, so the last second is spent waiting at the beginning without
    // another notification.
    stepSeconds(3.0);
    EXPECT_EQ(heard, 1);
    follower().setFollow(false);
    step();
    follower().setFollow(true);
    step();
    EXPECT_EQ(heard, 2) << "already at the beginning: the next step tells it again";
}

TEST_F(SplineComponentTest, LoopAndPingPongCarryOnPastTheEnds) {
    load(kRopeScene);
    int heard = 0;
    follower().onBeginningReached.add([&](double) { ++heard; });
    follower().setWrapMode(SplineWrap::Loop);
    follower().setFollow(true);
    // 2.5 s cover 12.5 units: 10 to the beginning, then 2.5 back from the far end, which is x =
    // 7.5 or percent 0.75.
    stepSeconds(2.5);
    EXPECT_EQ(heard, 1);
    EXPECT_NEAR(follower().percent(), 0.75, 0.01) << "wrapped to the far end and went on";
    follower().setWrapMode(SplineWrap::PingPong);
    // From 7.5 units, 10 more lead 7.5 to the beginning and 2.5 forward again, so the percent is
    // 0.25 and the beginning has been reached a second time.
    stepSeconds(2.0);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(follower().direction(), SplineDirection::Forward);
    EXPECT_NEAR(follower().percent(), 0.25, 0.01);
}

TEST_F(SplineComponentTest, ADestroyedSubscriberIsNotCalled) {
    load(kRopeScene);
    auto& kept = object("/Rope").addComponent<BeginningCounter>();
    auto& gone = object("/Hook").addComponent<BeginningCounter>();
    follower().onBeginningReached.add(&kept, &BeginningCounter::hit);
    follower().onBeginningReached.add(&gone, &BeginningCounter::hit);
    scene->destroy(gone);
    step();
    BeginningCounter::hits() = 0;
    follower().setFollow(true);
    // 2.2 s is enough for the 2 s trip. Two components subscribed, so a count of 2 would mean that
    // the destroyed one was still called.
    stepSeconds(2.2);
    EXPECT_EQ(BeginningCounter::hits(), 1);
}

TEST_F(SplineComponentTest, RendererBuildsATubeUpToTheClipPercent) {
    load(kRopeScene);
    auto& renderer = component<SplineRenderer>("/Rope");
    auto& meshRenderer = component<MeshRenderer>("/Rope");
    // The mesh renderer points at the spline renderer's own mesh, so the rebuilds further down
    // concern the very mesh that is drawn.
    ASSERT_EQ(meshRenderer.mesh(), &renderer.mesh());
    // Measures the tube in the rope's local space, where its axis runs along y = z = 0. Were the
    // positions in world space, the object's height of 2 would show up in the radius. An empty
    // mesh gives a reach of -1.
    auto extent = [&] {
        float furthest = -1.0f, radius = 0.0f;
        for (glm::vec3 p : renderer.mesh().positions) {
            furthest = std::max(furthest, p.x);
            radius = std::max(radius, glm::length(glm::vec2(p.y, p.z)));
        }
        return std::make_pair(furthest, radius);
    };
    auto [reach, radius] = extent();
    // Half of ten units is a reach of 5, and a width of 0.2 is a radius of 0.1.
    EXPECT_NEAR(reach, 5.0f, 1e-3f);
    EXPECT_NEAR(radius, 0.1f, 1e-4f);
    EXPECT_EQ(renderer.mesh().indices.size() % 3, 0u);
    // Reaches the property by its name instead of the setter; after a step the tube ends at 0.8 of
    // ten units.
    invokeByName(renderer, "clipTo", Value(0.8f));
    step();
    EXPECT_NEAR(extent().first, 8.0f, 1e-3f);
    renderer.setClipTo(0.0f);
    step();
    EXPECT_TRUE(renderer.mesh().indices.empty());
    renderer.setClipTo(1.0f);
    SplinePoint lifted = spline().point(2);
    // The point is read in world space, so y goes from 2 to 5, which is 3 in the rope's space. A
    // mesh left in world space would exceed the upper bound below.
    lifted.position.y += 3;
    spline().setPoint(2, lifted);
    step();
    float top = 0.0f;
    for (glm::vec3 p : renderer.mesh().positions)
        top = std::max(top, p.y);
    // The far end now points up and out, so its ring reaches a little less than 3 + radius.
    EXPECT_GT(top, 3.0f) << "moving a point rebuilds the tube, in the rope object's own space";
    EXPECT_LE(top, 3.1f + 1e-4f);
}

TEST_F(SplineComponentTest, BadEnumValuesAreLoadErrors) {
    std::string errors = loadErrors(R"({"objects": [{"name": "H", "components": [
        {"type": "SplineFollower", "direction": "sideways"}]}]})");
    // The message has to carry both the rejected value and the property it was given for, so that
    // a scene's author can find it.
    EXPECT_NE(errors.find("sideways"), std::string::npos) << errors;
    EXPECT_NE(errors.find("direction"), std::string::npos) << errors;
}

} // namespace
} // namespace engine
