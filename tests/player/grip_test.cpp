/*
 * Shoots the player's two hands at handles and targets, and checks which hand grips what, what
 * makes it let go and where its line ends meanwhile. hands() builds the scene around a piece of
 * JSON, usually a handle made by bar(), and GripTestLever gives that handle an action whose length
 * the test chooses. Grip::start() must come first, since it creates the Input and loads the scene.
 * After that a test launches a hand, posts keys or pad buttons, and runs frames at 60 to the
 * second. WhoGrips, LineEnd and PadGrip run the same setup over lists of cases.
 */
#include <functional>
#include <vector>

#include "interaction/I_Interactable.h"
#include "options/PadControls.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "player/HandGrapper.h"
#include "player/PlayerShootController.h"
#include "support/SceneFixture.h"
#include "tasks/TaskHand.h"
#include "tasks/TaskKey.h"

// Something the left hand can set going: its action takes `takes` seconds from DoAnimation on
// (0: done at once; the scene may also start it done).
class GripTestLever : public engine::Component, public I_Interactable {
    GRIP_COMPONENT(GripTestLever)

    float takes = 0;
    // Counts calls of DoAnimation, including one made when the action is already done.
    int started = 0;
    // The frame in which the timer ran out, -1 until then. It stays -1 for a lever that starts
    // done, because its timer never runs.
    long completedInFrame = -1;

    bool isActionComplete() const override { return done_; }
    void setIsActionComplete(bool done) override { done_ = done; }
    // Restarts the timer but leaves done_ alone, so a lever that is already done stays done.
    void DoAnimation() override {
        ++started;
        runningFor_ = 0;
        running_ = true;
    }
    void ShowMessage(UIManager&) override {}
    void HideMessage(UIManager&) override {}
    void ButtonClick(UIManager&) override {}

protected:
    void onUpdate() override {
        if (!running_ || done_) return;
        runningFor_ += deltaTime();
        // The small slack lets a sum of frame times that falls a hair short still count as
        // reached. With takes at 0 the first update after DoAnimation completes the action.
        if (runningFor_ + 1e-6 >= takes) {
            done_ = true;
            completedInFrame = scene().frameCount();
        }
    }

private:
    bool done_ = false;
    bool running_ = false;
    float runningFor_ = 0;
};

// Lets the scene's JSON set both values. isActionComplete goes through its getter and setter
// because done_ is private.
GRIP_REGISTER(GripTestLever) {
    b.field("takes", &GripTestLever::takes);
    b.property("isActionComplete", &GripTestLever::isActionComplete, &GripTestLever::setIsActionComplete);
}

namespace {

// Both hands fly along +z at x = -0.3 and 0.3 from z 1.3 to 5 in a second. A handle three units
// ahead spans both paths: each hand reaches it a little under half a second after its launch. The
// screen's Release button lets both go.
std::string hands(const std::string& handle) {
    // The handle text becomes the end of the objects list. It may hold several objects separated
    // by commas, but it must not be empty, as a comma already stands before it. Each hand's
    // stickedHandle is the piece of name that it looks for in a handle.
    return R"({
  "prefabs": {
    "Hand": {"name": "Hand", "transform": {"position": [0, 0, 1.3]},
             "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.1, "isTrigger": true},
                            {"type": "HandGrapper", "controller": "/Player"}]}
  },
  "objects": [
    {"name": "Player", "components": [{"type": "PlayerShootController",
       "Left": {"Line": "/Player/LeftLine", "parent": "/Player/LeftArm", "startPoint": "/Player/LeftStart", "movePoint": "/Player/LeftArm/LeftHand"},
       "Right": {"Line": "/Player/RightLine", "parent": "/Player/RightArm", "startPoint": "/Player/RightStart", "movePoint": "/Player/RightArm/RightHand"},
       "releaseButton": "/Canvas/Release"}],
     "children": [
       {"name": "LeftLine", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 1]]}]},
       {"name": "RightLine", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 1]]}]},
       {"name": "LeftStart", "transform": {"position": [-0.3, 0, 0]}},
       {"name": "RightStart", "transform": {"position": [0.3, 0, 0]}},
       {"name": "LeftArm", "transform": {"position": [-0.3, 0, 0]},
        "children": [{"prefab": "Hand", "name": "LeftHand", "overrides": {".": {"HandGrapper": {"stickedHandle": "LeftHandle"}}}}]},
       {"name": "RightArm", "transform": {"position": [0.3, 0, 0]},
        "children": [{"prefab": "Hand", "name": "RightHand", "overrides": {".": {"HandGrapper": {"stickedHandle": "RightHandle"}}}}]}
     ]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Release", "components": [{"type": "RectTransform", "sizeDelta": [150, 110]}, {"type": "Image"},
        {"type": "Button", "disabledAlpha": 0.35,
         "onClick": [{"target": "/Player/RightArm/RightHand", "type": "HandGrapper", "method": "ReleaseManual"}]}]}]},
    )" + handle +
           R"(
  ]
})";
}

// BAR is a placeholder that bar() replaces. The box is 1.2 wide around x 0, so it reaches from
// -0.6 to 0.6 and crosses both hands' paths.
const char* kBar = R"({"name": "BAR", "transform": {"position": [0, 0, 3]},
   "components": [{"type": "BoxCollider", "size": [1.2, 0.4, 0.2]}, {"type": "TaskKey"}]})";

// The last closing bracket in kBar ends its component list, so extra goes in there as one more
// component. It is given as a JSON object without a leading comma.
std::string bar(const std::string& name, const std::string& extra = "") {
    std::string s = kBar;
    s.replace(s.find("BAR"), 3, name);
    if (!extra.empty()) s.insert(s.rfind(']'), ", " + extra);
    return s;
}

class Grip : public testsupport::SceneFixture {
public:
    void start(const std::string& handle) {
        input = context.set(std::make_unique<engine::Input>());
        load(hands(handle));
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            input->beginFrame();
            step();
        }
    }
    // Adding a half before cutting off rounds to the nearest frame: 1.95 seconds is 117 frames,
    // even if the product comes out slightly below that.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    PlayerShootController& controller() { return component<PlayerShootController>("/Player"); }
    engine::Object& hand(const char* side) {
        return object(std::string("/Player/") + side + "Arm/" + side + "Hand");
    }
    // Measured within the arm, so it reads 1.3 at rest and 5 at full reach wherever the player
    // stands.
    float handZ(const char* side) { return hand(side).transform().localPosition().z; }
    engine::LineRenderer& line(const char* side) {
        return component<engine::LineRenderer>(std::string("/Player/") + side + "Line");
    }
    engine::Input* input = nullptr;
};

// grips is the expected outcome: true if the hand must take hold of the handle and thereby finish
// its TaskKey.
struct GripCase {
    const char* name;
    const char* handle;
    bool leftHand;
    bool grips;
};

class WhoGrips : public Grip, public ::testing::WithParamInterface<GripCase> {};

TEST_P(WhoGrips, AHandHoldsOnlyTheHandlesNamedForIt) {
    const GripCase& c = GetParam();
    start(bar(c.handle));
    Shooter& shooter = c.leftHand ? controller().Left : controller().Right;
    const char* side = c.leftHand ? "Left" : "Right";
    shooter.Shoot();
    // A hand reaches the handle before half a second and full reach after one. At 1.5 seconds it
    // is therefore either holding or, having gripped nothing, halfway back.
    seconds(1.5);
    EXPECT_EQ(component<TaskKey>(std::string("/") + c.handle).isDone, c.grips);
    if (c.grips) {
        EXPECT_EQ(shooter.selecteInstance.get(), &object(std::string("/") + c.handle).transform());
        EXPECT_TRUE(shooter.StopToEnd);
        EXPECT_FALSE(shooter.returning());
        // Held at the handle's centre, the line's end with it.
        EXPECT_EQ(hand(side).transform().position(), glm::vec3(0, 0, 3));
        EXPECT_EQ(line(side).position(1), glm::vec3(0, 0, 3));
    } else {
        EXPECT_FALSE(shooter.selecteInstance);
        EXPECT_TRUE(shooter.returning());
    }
}

// CrateRightHandle2 shows that the hand's piece of name may stand anywhere in the handle's name,
// not just at its end. A plain Bar contains neither piece and is passed by.
INSTANTIATE_TEST_SUITE_P(Handles, WhoGrips,
                         ::testing::Values(GripCase{"LeftOnLeft", "DoorLeftHandle", true, true},
                                           GripCase{"RightOnLeft", "DoorLeftHandle", false, false},
                                           GripCase{"RightOnRight", "CrateRightHandle2", false, true},
                                           GripCase{"LeftOnRight", "CrateRightHandle2", true, false},
                                           GripCase{"LeftOnPlainBar", "Bar", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Grip, ALeftHandOnAnActionAlreadyDoneHoldsTwoSecondsThenReturnsFromFullReach) {
    start(bar("LeverLeftHandle", R"({"type": "GripTestLever", "isActionComplete": true})"));
    controller().Left.Shoot();
    // Stops in the frame of the grip, so that the times below count from the grip and not from the
    // launch.
    for (int i = 0; i < 60 && !controller().Left.selecteInstance; ++i)
        frames(1);
    ASSERT_TRUE(controller().Left.selecteInstance);
    auto& lever = component<GripTestLever>("/LeverLeftHandle");
    // The action is started by the grip even though it was already complete.
    EXPECT_EQ(lever.started, 1);
    // 1.95 seconds and then 0.1 more put the end of the two-second hold between the two checks.
    seconds(1.95);
    EXPECT_FALSE(controller().Left.returning());
    EXPECT_EQ(hand("Left").transform().position(), glm::vec3(0, 0, 3));
    seconds(0.1);
    EXPECT_TRUE(controller().Left.returning());
    EXPECT_FALSE(controller().Left.selecteInstance);
    // At 3.7 units a second the few frames since the release cost less than 0.2, so a hand that
    // started back from 5 is still beyond 4.8. One that turned back at the handle would be below
    // 3.
    EXPECT_GT(handZ("Left"), 4.8f); // out to full reach first, then back
    seconds(1.0);
    EXPECT_FLOAT_EQ(handZ("Left"), 1.3f);
}

TEST_F(Grip, AnActionDoneAfterThreeSecondsLetsGoInTheFrameItIsSeen) {
    start(bar("LeverLeftHandle", R"({"type": "GripTestLever", "takes": 3})"));
    controller().Left.Shoot();
    auto& lever = component<GripTestLever>("/LeverLeftHandle");
    // 300 frames leave room for the flight of about half a second and the three seconds of the
    // action. The hand is checked before each frame, so it must hold until the frame that
    // completes the lever, and the loop ends right after that frame. Finding it returning then
    // means that it let go in the same one, with no further hold.
    for (int i = 0; i < 300 && lever.completedInFrame < 0; ++i) {
        ASSERT_FALSE(controller().Left.returning());
        frames(1);
    }
    ASSERT_GE(lever.completedInFrame, 0);
    EXPECT_TRUE(controller().Left.returning());
    EXPECT_FALSE(controller().Left.selecteInstance);
}

TEST_F(Grip, AnActionThatNeverCompletesKeepsTheHandUntilTheReleaseKey) {
    start(bar("LeverLeftHandle", R"({"type": "GripTestLever", "takes": 1000})"));
    controller().Left.Shoot();
    // Six seconds is well past the two-second hold, which must not start while the action is still
    // running.
    seconds(6);
    EXPECT_EQ(hand("Left").transform().position(), glm::vec3(0, 0, 3));
    input->postKey("R", true);
    frames(1);
    input->postKey("R", false);
    EXPECT_TRUE(controller().Left.returning());
    seconds(1.1);
    EXPECT_FLOAT_EQ(handZ("Left"), 1.3f);
    EXPECT_FALSE(controller().Left.StopToEnd);
}

// With nothing held there is nothing to let go: the key R, like the Release button, leaves both
// hands at rest instead of flinging them out and back.
TEST_F(Grip, ReleaseWithNothingHeldLeavesBothHandsAtRest) {
    start(bar("Bar"));
    // Goes straight to the hand, as the button's click would, while the key below goes through the
    // Input and stays down for all ten frames.
    component<HandGrapper>("/Player/LeftArm/LeftHand").ReleaseManual();
    input->postKey("R", true);
    frames(10);
    for (const char* side : {"Left", "Right"}) {
        const Shooter& s = std::string(side) == "Left" ? controller().Left : controller().Right;
        EXPECT_FALSE(s.returning()) << side;
        EXPECT_FALSE(s.StopToEnd) << side;
        EXPECT_FLOAT_EQ(handZ(side), 1.3f) << side;
    }
}

// A press on Release with nothing held would only fling both hands out and back; the button takes
// presses while either hand holds on, and from the frame that hand lets go it takes none again.
TEST_F(Grip, TheReleaseButtonTakesPressesOnlyWhileAHandHolds) {
    start(bar("CrateRightHandle"));
    auto& release = component<engine::Button>("/Canvas/Release");
    // Gives back the object that took the press, which the last press compares with the button
    // itself.
    auto pressRelease = [&] { return scene->system<engine::UiSystem>()->press(object("/Canvas/Release")); };
    EXPECT_FALSE(release.interactable()) << "nothing held at the start";
    pressRelease();
    EXPECT_FALSE(controller().Left.returning() || controller().Right.returning());

    controller().Right.Shoot();
    // After 0.2 seconds the hand has covered about 0.74 units and is near z 2, still short of the
    // bar at 3.
    seconds(0.2);
    EXPECT_FALSE(release.interactable()) << "a hand on its way holds nothing yet";
    seconds(1.3);
    ASSERT_TRUE(controller().Right.selecteInstance);
    EXPECT_TRUE(release.interactable());
    EXPECT_EQ(pressRelease(), &object("/Canvas/Release"));
    // Checked before any frame runs: the click lets go within the press itself. The button's own
    // state follows in the next frame.
    EXPECT_TRUE(controller().Right.returning());
    frames(1);
    EXPECT_FALSE(release.interactable());
}

TEST_F(Grip, AMovingHandleCarriesTheHandAndTheLinesEnd) {
    start(bar("CrateRightHandle"));
    controller().Right.Shoot();
    seconds(1.5);
    // Moved on all three axes, away from the hand's path, so only a hand that copies the handle's
    // position each frame can match it.
    object("/CrateRightHandle").transform().setPosition({2, 1, 4});
    frames(1);
    EXPECT_EQ(hand("Right").transform().position(), glm::vec3(2, 1, 4));
    EXPECT_EQ(line("Right").position(1), glm::vec3(2, 1, 4));
    seconds(3); // nothing but a release lets a right hand go
    EXPECT_EQ(hand("Right").transform().position(), glm::vec3(2, 1, 4));
}

TEST_F(Grip, HandTargetsTellTheHandsApartAndIgnoreBodies) {
    // Two objects in one string, the target and a body tagged Player. The walker is put right on
    // the target first, and the task must stay open until a hand arrives.
    start(R"({"name": "Target", "transform": {"position": [0, 0, 3]},
              "components": [{"type": "BoxCollider", "size": [1.2, 0.4, 0.2], "isTrigger": true}, {"type": "TaskHand"}]},
             {"name": "Walker", "tag": "Player", "transform": {"position": [0, 0, -5]},
              "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]})");
    auto& target = component<TaskHand>("/Target");
    object("/Walker").transform().setPosition({0, 0, 3});
    frames(3);
    EXPECT_FALSE(target.isDone);
    controller().Right.Shoot();
    seconds(1);
    EXPECT_TRUE(target.isDone && target.isTaskComplete());
    EXPECT_TRUE(log.contains("Right Hand is Hitted To Task"));
    // Without the reset the left hand's hit could not be told from the right hand's, as isDone
    // would still be set.
    target.ResetTask();
    EXPECT_FALSE(target.isDone || target.isTaskComplete());
    controller().Left.Shoot();
    seconds(1);
    EXPECT_TRUE(target.isDone);
    EXPECT_TRUE(log.contains("Left Hand is Hitted To Task"));
    EXPECT_FALSE(controller().Left.selecteInstance); // a target is no handle
}

// Every state a hand can be in, both hands: after each sampled frame the line's last point is on
// its hand (and on the handle while held), its first point on the start point, and the bends in
// between stay where they were put until the hand next comes back.
struct LineCase {
    const char* name;
    std::string scene;                              // the handle, if any
    std::function<void(Grip&)> begin;               // what starts the state
    std::vector<int> samples;                       // frames after begin at which to look
    std::function<void(Grip&, int)> each = nullptr; // run before every frame (a moving handle)
};

const glm::vec3 kPlayerAt{3, 1, -2};
const std::string kNothing = R"({"name": "Nothing"})";
// Moves the handle by kPlayerAt, so that it stays three units ahead of the moved player: (0, 0, 3)
// becomes (3, 1, 1). The text must contain exactly that position, since replace throws when find
// comes back empty-handed.
std::string handleAhead(std::string json) {
    json.replace(json.find("[0, 0, 3]"), 9, "[3, 1, 1]");
    return json;
}
// The name contains what each hand looks for, so both can hold the same bar at once.
const std::string kBothHandles = handleAhead(bar("Bar LeftHandle RightHandle"));
const std::string kLever =
    handleAhead(bar("LeverLeftHandle", R"({"type": "GripTestLever", "isActionComplete": true})"));

class LineEnd : public Grip, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineEnd, TheLinesLastPointIsOnItsHandInEveryState) {
    const LineCase& c = GetParam();
    start(c.scene);
    // Away from the world's origin, so that a point measured along an arm is no point on the line.
    object("/Player").transform().setPosition(kPlayerAt);
    frames(1);
    c.begin(*this);
    // Counts frames since begin over all the samples, so these are totals and must ascend: 61
    // followed by 75 runs 14 more frames, not 75.
    int at = 0;
    for (int sample : c.samples) {
        for (; at < sample; ++at) {
            if (c.each) c.each(*this, at);
            frames(1);
        }
        for (const char* side : {"Left", "Right"}) {
            const Shooter& shooter = std::string(side) == "Left" ? controller().Left : controller().Right;
            const engine::LineRenderer& l = line(side);
            // Stops the test here, as the reads below need a first and a last point.
            ASSERT_GE(l.positionCount(), 2) << side << " frame " << sample;
            const glm::vec3 end = l.position(l.positionCount() - 1);
            EXPECT_LT(glm::distance(end, hand(side).transform().position()), 0.01f)
                << side << " frame " << sample;
            // Null unless the hand is holding something, so the handle is compared only during a
            // grip.
            if (const engine::Transform* handle = shooter.selecteInstance.get()) {
                EXPECT_LT(glm::distance(end, handle->position()), 0.01f) << side << " frame " << sample;
            }
            EXPECT_EQ(l.position(0), object(std::string("/Player/") + side + "Start").transform().position());
            // Leaves out both ends, which move with the start point and the hand. A line without
            // bends has nothing to compare here.
            for (int i = 1; i + 1 < l.positionCount(); ++i)
                EXPECT_EQ(l.position(i), shooter.points[static_cast<std::size_t>(i)])
                    << side << " bend " << i;
        }
    }
}

// Blue is the left hand and red the right.
void launchBoth(Grip& g) {
    g.controller().Shoot_Blue_Hand();
    g.controller().Shoot_Red_Hand();
}
// One second is enough for both hands to be holding. The state begins with the release, so the
// case's frames count from there. A failed ASSERT leaves only this helper, and the test goes on to
// its samples.
void gripThen(Grip& g, const std::function<void(Grip&)>& release) {
    launchBoth(g);
    g.seconds(1.0);
    ASSERT_TRUE(g.controller().Left.selecteInstance && g.controller().Right.selecteInstance);
    release(g);
}
void pressRelease(Grip& g) {
    g.scene->system<engine::UiSystem>()->press(g.object("/Canvas/Release"));
}
// Only posts the key, so the release happens in the first frame that follows, whereas pressing the
// button acts at once.
void keyRelease(Grip& g) {
    g.input->postKey("R", true);
}
// The bends a pole or a gate post asks for, then a flight out and back.
void bendAndLaunch(Grip& g) {
    g.controller().Left.Bend(1, {-2, 1, 2});
    g.controller().Left.Bend(2, {-1, 1.5f, 4});
    // Index 9 leaves 3 to 8 without a bend of their own, and the right hand gets a single bend, so
    // the two lines are shaped differently.
    g.controller().Left.Bend(9, {1, 0.5f, 6});
    g.controller().Right.Bend(1, {2, 1, 2});
    launchBoth(g);
}

// The frames sit around the turning points. A full flight takes 60 frames out and 60 back, so 59
// and 61 lie on either side of full reach, and 119 and 125 on either side of coming to rest. A
// grip comes before frame 30; the lever's two-second hold then ends near 150 and the hand is back
// near 210.
INSTANTIATE_TEST_SUITE_P(
    States, LineEnd,
    ::testing::Values(LineCase{"AtRest", kNothing, [](Grip&) {}, {1, 30}},
                      LineCase{"FlyingOut", kNothing, launchBoth, {1, 10, 30, 59}},
                      LineCase{"ReturningAfterAFullFlight", kNothing, launchBoth, {61, 75, 100, 119, 125}},
                      LineCase{"HeldAtAHandle", kBothHandles, launchBoth, {30, 45, 60, 90}},
                      LineCase{"HeldWhileTheHandleMoves",
                               kBothHandles,
                               launchBoth,
                               {40, 60, 80, 100},
                               [](Grip& g, int frame) {
                                   // Waits until both hands hold. The handle then jumps up by 0.5
                                   // and slides 0.02 along x each frame, so a line end that lags
                                   // by one frame would be 0.02 off and fail the limit of 0.01.
                                   if (frame > 35)
                                       g.object("/Bar LeftHandle RightHandle")
                                           .transform()
                                           .setPosition(kPlayerAt + glm::vec3(0.02f * (frame - 35), 0.5f, 3));
                               }},
                      LineCase{"ReturningAfterTheReleaseButton",
                               kBothHandles,
                               [](Grip& g) { gripThen(g, pressRelease); },
                               {1, 2, 20, 45, 59, 62}},
                      LineCase{"ReturningAfterTheReleaseKey",
                               kBothHandles,
                               [](Grip& g) { gripThen(g, keyRelease); },
                               {1, 2, 20, 45, 59, 62}},
                      LineCase{"ReturningAfterAnActionsTwoSeconds",
                               kLever,
                               [](Grip& g) { g.controller().Shoot_Blue_Hand(); },
                               {60, 110, 150, 170, 190, 210}},
                      LineCase{"WithBendsOutAndBack", kNothing, bendAndLaunch, {1, 30, 59, 70, 100, 121}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The pad's release button lets go as R does, and a grip gives the pad a short rumble unless the
// player turned rumble off.
class PadGrip : public Grip, public ::testing::WithParamInterface<bool> {};

TEST_P(PadGrip, AGripRumblesAsTheSettingSaysAndThePadsReleaseLetsGo) {
    const bool rumble = GetParam();
    // Set before the scene loads. The pad, however, can only be connected after start(), which
    // creates the Input.
    settings.setInt("rumble", rumble ? 1 : 0);
    // An action of 1000 seconds cannot finish during the test, so only the pad's button can make
    // the hand let go.
    start(bar("LeverLeftHandle", R"({"type": "GripTestLever", "takes": 1000})"));
    input->postPadConnected(true);
    frames(1);
    controller().Left.Shoot();
    seconds(1);
    EXPECT_EQ(hand("Left").transform().position(), glm::vec3(0, 0, 3));
    // Holds a value only if a rumble was asked for, so with the setting off it must be empty,
    // although the hand gripped just the same.
    const auto asked = input->takeRumble();
    EXPECT_EQ(asked.has_value(), rumble);
    if (asked) {
        EXPECT_FLOAT_EQ(asked->strength, PadControls::kGripStrength);
    }
    input->postPadButton("leftshoulder", true);
    frames(1);
    EXPECT_TRUE(controller().Left.returning());
}

INSTANTIATE_TEST_SUITE_P(RumbleSetting, PadGrip, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "On" : "Off"); });

} // namespace
