/*
 * Launches two hands in a small scene built from JSON and checks, frame by frame, how far each
 * goes, when it comes back and what its line shows. The fixture loads the scene and steps it,
 * advancing the input ahead of each step, so that posted keys and pad events reach the components.
 * The first tests drive one hand directly through its extension, hold, return and line points. The
 * parameterised suite then sends the same launch through different entry points, with the arm on
 * or off. The last test raises a panel's alpha and expects the key to launch nothing.
 */
#include "options/PadControls.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerShootController.h"
#include "support/SceneFixture.h"

namespace {

// Left gives no length or moveSpeed, so it runs on the component's defaults, and the 5.0 reach and
// 60-frame timing expected below rest on those. Right sets both, so its numbers differ. EndPanel
// starts at alpha 0 and is listed in coveredBy, which leaves the game uncovered until a test
// raises it.
const char* kHands = R"({
  "objects": [
    {"name": "Player", "components": [{"type": "PlayerShootController",
       "Left": {"Line": "/Player/LeftLine", "parent": "/Player/LeftArm", "startPoint": "/Player/LeftStart",
                "movePoint": "/Player/LeftArm/LeftHand"},
       "Right": {"Line": "/Player/RightLine", "parent": "/Player/RightArm", "startPoint": "/Player/RightStart",
                 "movePoint": "/Player/RightArm/RightHand", "length": 4, "moveSpeed": 0.5},
       "coveredBy": ["/Canvas/EndPanel"]}],
     "children": [
       {"name": "LeftLine", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 1]], "colour": [0, 0.4, 1]}]},
       {"name": "RightLine", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 1]], "colour": [1, 0, 0]}]},
       {"name": "LeftStart", "transform": {"position": [-0.3, 0, 0]}},
       {"name": "RightStart", "transform": {"position": [0.3, 0, 0]}},
       {"name": "LeftArm", "children": [{"name": "LeftHand", "transform": {"position": [-0.3, 0, 1.3]}}]},
       {"name": "RightArm", "children": [{"name": "RightHand", "transform": {"position": [0.3, 0, 1.3]}}]}
     ]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Left", "components": [{"type": "RectTransform", "anchoredPosition": [-200, 0], "sizeDelta": [150, 110]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "/Player", "type": "PlayerShootController", "method": "Shoot_Blue_Hand"}]}]},
      {"name": "Right", "components": [{"type": "RectTransform", "anchoredPosition": [200, 0], "sizeDelta": [150, 110]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "/Player", "type": "PlayerShootController", "method": "Shoot_Red_Hand"}]}]},
      {"name": "EndPanel", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "alpha": 0}]}]}
  ]
})";

class Hands : public testsupport::SceneFixture {
public:
    void SetUp() override {
        // The context owns the input; the fixture keeps only a plain pointer for posting events.
        input = context.set(std::make_unique<engine::Input>());
        load(kHands);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            input->beginFrame();
            step();
        }
    }
    PlayerShootController& hands() { return component<PlayerShootController>("/Player"); }
    float leftZ() { return object("/Player/LeftArm/LeftHand").transform().localPosition().z; }
    engine::LineRenderer& leftLine() { return component<engine::LineRenderer>("/Player/LeftLine"); }
    engine::Input* input = nullptr;
};

TEST_F(Hands, AnUnheldLaunchGoesOutToFullReachAndSnapsBackToRest) {
    hands().Shoot_Blue_Hand();
    frames(30);
    // Extension is linear over 60 frames: halfway, the hand is at 1.3 + 3.7 * 0.5 = 3.15.
    EXPECT_NEAR(leftZ(), 1.3f + 3.7f * 0.5f, 1e-3);
    // The line's end follows the hand after every frame's updates.
    EXPECT_NEAR(leftLine().position(1).z, object("/Player/LeftArm/LeftHand").transform().position().z, 1e-4);
    frames(30);
    // Full reach and the start of the return fall in the same frame, so there is no pause at 5.0.
    EXPECT_FLOAT_EQ(leftZ(), 5.0f);
    EXPECT_TRUE(hands().Left.returning());
    frames(30);
    EXPECT_NEAR(leftZ(), 5.0f - 3.7f * 0.5f, 1e-3);
    frames(30);
    EXPECT_FALSE(hands().Left.returning());
    // Compared exactly, not within a tolerance: the hand must land on its rest position, or small
    // errors would add up over launches.
    EXPECT_EQ(object("/Player/LeftArm/LeftHand").transform().localPosition(), glm::vec3(-0.3f, 0, 1.3f));
    EXPECT_EQ(leftLine().positionCount(), 2);
    EXPECT_EQ(hands().Left.points.size(), 1u);
}

TEST_F(Hands, ResetDuringAReturnOnlyResetsThePointsAndKeepsTheFirstSchedule) {
    auto& left = hands().Left;
    left.Shoot();
    frames(60); // at full reach: the return begins
    // A spare point and a longer line give the reset something to clear.
    left.points.push_back({1, 2, 3});
    leftLine().setPositionCount(4);
    frames(15);
    left.ResetShoot();
    EXPECT_EQ(leftLine().positionCount(), 2);
    EXPECT_EQ(left.points.size(), 1u);
    // 15 + 45 = 60 frames since the return began. Had ResetShoot started the return again, the
    // hand would be only 45 frames into it and still short of rest.
    frames(45); // the first return's schedule: 60 frames after it began
    EXPECT_FALSE(left.returning());
    EXPECT_FLOAT_EQ(leftZ(), 1.3f);
}

TEST_F(Hands, AHeldHandStaysWhenItsExtensionCompletes) {
    auto& left = hands().Left;
    left.Shoot();
    frames(20);
    // The hold comes at frame 20 of the 60-frame extension; the next 60 frames run past its end,
    // where an unheld hand would turn back.
    left.StayInPosition({0, 1, 3});
    frames(60);
    EXPECT_FALSE(left.returning());
    EXPECT_TRUE(left.StopToEnd);
    EXPECT_EQ(leftLine().position(1), glm::vec3(0, 1, 3));
}

TEST_F(Hands, DrawLinesHoldsExactlyTheStoredPoints) {
    auto& left = hands().Left;
    left.points = {{0, 0, 0}, {1, 0, 2}, {2, 0, 4}};
    left.DrawLines();
    EXPECT_EQ(leftLine().positionCount(), 3);
    EXPECT_EQ(leftLine().position(1), glm::vec3(1, 0, 2));
    EXPECT_EQ(leftLine().position(2), glm::vec3(2, 0, 4));
}

TEST_F(Hands, DebugKeysLaunchOneFrameLaterAndOnlyTheLeftLineTakesPoints) {
    // The first frame only turns the key into the DebugLine request, with the hand still at 1.3; a
    // later update serves the request and clears it.
    input->postKey("H", true);
    frames(1);
    EXPECT_TRUE(hands().Left.DebugLine);
    EXPECT_FLOAT_EQ(leftZ(), 1.3f);
    input->postKey("H", false);
    frames(2);
    EXPECT_FALSE(hands().Left.DebugLine);
    EXPECT_GT(leftZ(), 1.3f);
    // Both hands get the same request, but only the left line grows from 2 to 3 positions. The
    // right flag stays set because nothing consumes it.
    hands().Right.DebugAddLine = true;
    hands().Left.DebugAddLine = true;
    frames(1);
    EXPECT_EQ(leftLine().positionCount(), 3);
    EXPECT_EQ(component<engine::LineRenderer>("/Player/RightLine").positionCount(), 2);
    EXPECT_TRUE(hands().Right.DebugAddLine);
}

// Every way a player can launch a hand reaches the one gate, and a hand whose arm the level has
// not switched on yet stays where it is whatever the input: its arm stays off.
struct LaunchCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing and take all they
    // need from the fixture.
    void (*launch)(Hands&, bool left);
};

class LaunchGate : public Hands, public ::testing::WithParamInterface<std::tuple<LaunchCase, bool, bool>> {};

TEST_P(LaunchGate, ALockedHandStaysLockedWhateverTheInput) {
    // The order follows the Combine call below: path, left, locked.
    const auto& [path, left, locked] = GetParam();
    const std::string side = left ? "Left" : "Right";
    object("/Player/" + side + "Arm").setActive(!locked);
    path.launch(*this, left);
    // Leaves room for paths that start a frame late: a left hand moving for 19 frames is at about
    // 1.3 + 3.7 * 19 / 60 = 2.47, still past the 2.0 checked below.
    frames(20);
    const float z = object("/Player/" + side + "Arm/" + side + "Hand").transform().localPosition().z;
    if (locked) {
        EXPECT_FLOAT_EQ(z, 1.3f);
        EXPECT_FALSE(object("/Player/" + side + "Arm").activeSelf()) << "no launch switches an arm on";
        EXPECT_FALSE((left ? hands().Left : hands().Right).DebugLine) << "a request is served, and refused";
    } else {
        EXPECT_GT(z, 2.0f);
    }
    // The other hand stays at rest either way.
    const std::string other = left ? "Right" : "Left";
    EXPECT_FLOAT_EQ(object("/Player/" + other + "Arm/" + other + "Hand").transform().localPosition().z, 1.3f);
}

const LaunchCase kPaths[] = {
    {"Button",
     [](Hands& h, bool left) {
         // Goes through the button's onClick entry in the scene, so the wiring by method name is
         // tested too.
         h.scene->system<engine::UiSystem>()->press(h.object(left ? "/Canvas/Left" : "/Canvas/Right"));
     }},
    {"Key", [](Hands& h, bool left) { h.input->postKey(left ? "H" : "G", true); }},
    {"PadTrigger",
     [](Hands& h, bool left) { h.input->postPadAxis(left ? "lefttrigger" : "righttrigger", 1.0f); }},
    // The layout changed on the Controls page: the shoulders launch the hands now.
    {"PadRebound",
     [](Hands& h, bool left) {
         // Binds 4 for the left hand and 5 for the right, before the matching shoulder is posted.
         PadControls::bind(h.context.settings(), left ? PadControls::LeftHand : PadControls::RightHand,
                           4 + (left ? 0 : 1));
         h.input->postPadButton(left ? "leftshoulder" : "rightshoulder", true);
     }},
    {"RequestFlag", [](Hands& h, bool left) { (left ? h.hands().Left : h.hands().Right).DebugLine = true; }},
    {"Operation",
     [](Hands& h, bool left) { left ? h.hands().Shoot_Blue_Hand() : h.hands().Shoot_Red_Hand(); }},
    {"Gate", [](Hands& h, bool left) { h.hands().Launch(left ? h.hands().Left : h.hands().Right); }},
};

// Seven paths, two hands and two lock states give 28 cases.
INSTANTIATE_TEST_SUITE_P(Paths, LaunchGate,
                         ::testing::Combine(::testing::ValuesIn(kPaths), ::testing::Bool(),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             // Builds names such as KeyLeftLocked. GoogleTest needs them unique
                             // and made of letters, digits or underscores, so a new path's name
                             // must have no spaces.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Left" : "Right") +
                                    (std::get<2>(info.param) ? "Locked" : "Unlocked");
                         });

// Under a panel that covers the game (the level's end), the keys launch nothing either.
TEST_F(Hands, NoHandGoesWhileAPanelCoversTheGame) {
    auto& panel = component<engine::CanvasGroup>("/Canvas/EndPanel");
    panel.setAlpha(1.0f);
    input->postKey("G", true);
    frames(10);
    EXPECT_FLOAT_EQ(object("/Player/RightArm/RightHand").transform().localPosition().z, 1.3f);
    panel.setAlpha(0.0f);
    // The release gets a frame of its own, so the next post is a new press and not the one made
    // under the panel.
    input->postKey("G", false);
    frames(1);
    input->postKey("G", true);
    frames(10);
    EXPECT_GT(object("/Player/RightArm/RightHand").transform().localPosition().z, 1.4f);
}

} // namespace
