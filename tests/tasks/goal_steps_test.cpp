/*
 * Drives the goal marker frame by frame through a small scene and checks what it puts on screen: a
 * pin over a step in view, an arrow at the edge for one out of view, and a list of the goal's
 * steps. The scene is built anew for each test, which then changes objects, steps or panels, runs
 * a frame so that the marker takes the change up, and reads back positions, shown states and text.
 * The route and SayMissing are also asked directly, with no frame between.
 */
#include <cmath>

#include "guidance/GoalMarker.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"
#include "tasks/GoalStep.h"
#include "tasks/GoalSteps.h"
#include "tasks/TaskKey.h"

namespace {

// The marker as the play level has it, on a 1920 x 1080 canvas, with an eye at the origin looking
// north (+z) and three steps: A ahead, B in goal 0 with A, C alone in goal 1 and done by a task.
// A box at the middle of the left edge stands where an arrow pointing left would go.
class GoalMarkerTest : public testsupport::SceneFixture {
protected:
    // The context keeps the input; the plain pointer is for the test that sets safe insets. Cover
    // and Lift start at alpha 0 and KeepOff inactive, so no panel hides or pushes the marker until
    // a test asks for it.
    void SetUp() override {
        input = context.set(std::make_unique<engine::Input>());
        // Pin and Arrow are anchored to the bottom left corner of a Marker stretched over the
        // canvas, so their anchored positions read as canvas units from that corner, with (960,
        // 540) the middle. The pin's pivot is its bottom middle, so its position is the point it
        // stands on.
        load(R"({"objects": [
          {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 1, 0]},
           "components": [{"type": "Camera", "fieldOfView": 60}]},
          {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}],
           "children": [
            {"name": "Marker",
             "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
              {"type": "GoalMarker", "pin": "/Canvas/Marker/Pin", "pinDistance": "/Canvas/Marker/Pin/Box/Label",
               "pinImages": ["/Canvas/Marker/Pin"], "pinDistanceBox": "/Canvas/Marker/Pin/Box",
               "arrow": "/Canvas/Marker/Arrow", "arrowImage": "/Canvas/Marker/Arrow",
               "arrowDistance": "/Canvas/Marker/Arrow/Box/Label", "arrowDistanceBox": "/Canvas/Marker/Arrow/Box",
               "list": "/Canvas/Marker/List", "listText": "/Canvas/Marker/List/Lines", "listGroup": "/Canvas/Marker/List", "listGivesWayTo": ["/Canvas/Lift"],
               "covers": ["/Canvas/Cover"], "keepClear": ["/Canvas/KeepOff"]}],
             "children": [
              {"name": "Pin", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                 "pivot": [0.5, 0], "sizeDelta": [64, 64]}, {"type": "Image"}],
               "children": [{"name": "Box", "components": [{"type": "RectTransform", "anchoredPosition": [0, 66],
                  "sizeDelta": [120, 50]}], "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]},
              {"name": "Arrow", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                 "sizeDelta": [100, 100]}, {"type": "Image"}],
               "children": [{"name": "Box", "components": [{"type": "RectTransform", "sizeDelta": [120, 50]}],
                 "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]},
              {"name": "List", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                 "pivot": [0, 1], "sizeDelta": [400, 100]}, {"type": "CanvasGroup", "alpha": 0}],
               "children": [{"name": "Lines", "components": [{"type": "Text"}]}]}]},
            {"name": "Cover", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "alpha": 0}]},
            {"name": "Lift", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "alpha": 0}]},
            {"name": "KeepOff", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0.5],
               "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [300, 400]}]},
            {"name": "Tip", "components": [{"type": "InGameGuide", "NoHides": true}],
             "children": [{"name": "BGPanel", "children": [{"name": "TextDetails", "components": [{"type": "Text"}]}]}]}]},
          {"name": "Guidance", "components": [{"type": "GuidanceManager", "inGameGuide": "/Canvas/Tip"}]},
          {"name": "A", "transform": {"position": [0, 1, 10]}},
          {"name": "B", "transform": {"position": [-10, 1, 0]}},
          {"name": "C", "transform": {"position": [0, 1, 20]}, "components": [{"type": "TaskKey"}]},
          {"name": "Player", "tag": "Player", "transform": {"position": [0, 1, -50]}},
          {"name": "Ramp", "transform": {"position": [3, 1, 10]}},
          {"name": "Steps", "components": [{"type": "GoalSteps", "steps": ["./A", "./B", "./C"],
             "marker": "/Canvas/Marker", "guideManager": "/Guidance", "detours": ["./Pit"]}],
           "children": [
            {"name": "Pit", "transform": {"position": [0, -10, 0]},
             "components": [{"type": "GoalDetour", "center": [0, 1, 0], "size": [20, 6, 20], "target": "/Ramp"}]},
            {"name": "A", "components": [{"type": "GoalStep", "label": "the lamp", "target": "/A"}]},
            {"name": "B", "components": [{"type": "GoalStep", "label": "the box", "target": "/B"}]},
            {"name": "C", "components": [{"type": "GoalStep", "label": "the gate", "target": "/C", "task": "/C", "goal": 1}]}]}]})");
        // The first frame places the parts; tests that read them before a step of their own depend
        // on it.
        step();
    }
    GoalStep& goalStep(const std::string& name) { return component<GoalStep>("/Steps/" + name); }
    bool shown(const std::string& part) {
        if (part == "List") return component<engine::CanvasGroup>("/Canvas/Marker/List").alpha() > 0.0f;
        return object("/Canvas/Marker/" + part).activeSelf();
    }
    // For a nested part such as Arrow/Box this is an offset within its parent, not a place on the
    // canvas.
    glm::vec2 at(const std::string& part) {
        return component<engine::RectTransform>("/Canvas/Marker/" + part).anchoredPosition();
    }
    std::string text(const std::string& path) { return component<engine::Text>(path).text(); }
    // In degrees, anticlockwise from pointing right: 90 is up, 180 is left and -90 is down.
    float arrowTurn() { return component<engine::Image>("/Canvas/Marker/Arrow").rotation(); }
    // Where the part is drawn: the drawing lays the screen out first.
    engine::RectTransform::ScreenRect onScreen(const std::string& part) {
        scene->system<engine::UiSystem>()->layout();
        return component<engine::RectTransform>("/Canvas/Marker/" + part).screenRect();
    }
    engine::Input* input = nullptr;
};

TEST_F(GoalMarkerTest, APinStandsOverTheStepInViewWithItsDistance) {
    EXPECT_TRUE(shown("Pin"));
    EXPECT_FALSE(shown("Arrow"));
    EXPECT_NEAR(at("Pin").x, 960.0f, 0.5f);
    EXPECT_NEAR(at("Pin").y, 540.0f, 0.5f);
    EXPECT_EQ(text("/Canvas/Marker/Pin/Box/Label"), "10 m");
    // Two right and two up at a depth of 10: half the view's height, 540, over tan 30 gives a
    // focal length of about 935, so the pin moves about 187 each way, to (1147, 727).
    object("/A").transform().setPosition({2, 3, 10});
    step();
    EXPECT_GT(at("Pin").x, 960.0f) << "right of the centre";
    EXPECT_GT(at("Pin").y, 540.0f) << "above it";
}

TEST_F(GoalMarkerTest, AnArrowAtTheEdgePointsTheWayToAStepOutOfView) {
    struct Case {
        glm::vec3 place;
        // The arrow's centre keeps 80 from the edge it points to: x is 80 on the left and 1920 -
        // 80 = 1840 on the right, y is 1080 - 80 = 1000 at the top and 80 at the bottom.
        glm::vec2 at;
        float turn;
    };
    // Left, right, up high, and behind (turn round: the arrow points down).
    const Case cases[] = {{{-10, 1, 0}, {80, 540}, 180},
                          {{10, 1, 2}, {1840, 540}, 0},
                          {{0, 30, 1}, {960, 1000}, 90},
                          {{0, 1, -10}, {960, 80}, -90}};
    // With A done, B is the step left in goal 0 and so the one marked; each case moves B's thing.
    goalStep("A").Done();
    for (const Case& c : cases) {
        object("/B").transform().setPosition(c.place);
        step();
        EXPECT_FALSE(shown("Pin"));
        ASSERT_TRUE(shown("Arrow"));
        EXPECT_NEAR(at("Arrow").x, c.at.x, 1.0f) << c.place.x << "," << c.place.y << "," << c.place.z;
        EXPECT_NEAR(at("Arrow").y, c.at.y, 1.0f) << c.place.x << "," << c.place.y << "," << c.place.z;
        // The remainder drops whole turns, so an arrow at -180 passes for the expected 180.
        EXPECT_NEAR(std::remainder(arrowTurn() - c.turn, 360.0f), 0.0f, 0.5f);
        // The distance stands on the side of the screen's centre, clear of the arrow.
        const glm::vec2 box = at("Arrow/Box");
        // A positive product means the offset leans towards the centre: from the top arrow at
        // (960, 1000) the way there is (0, -460), so the distance must lie below it.
        EXPECT_GT(glm::dot(box, glm::vec2(960, 540) - at("Arrow")), 0.0f);
        // The two boxes are clear of each other once their centres are half the summed sizes
        // apart: (100 + 120) / 2 = 110 across, or (100 + 50) / 2 = 75 up or down.
        EXPECT_TRUE(std::abs(box.x) * 2 >= 100 + 120 || std::abs(box.y) * 2 >= 100 + 50);
    }
    EXPECT_EQ(text("/Canvas/Marker/Arrow/Box/Label"), "10 m");
}

TEST_F(GoalMarkerTest, TheArrowSlidesInOffWhatItKeepsClearOf) {
    goalStep("A").Done();
    object("/Canvas/KeepOff").setActive(true);
    step();
    // The kept-off box spans 0 to 300 across and 340 to 740 up, over the arrow's usual place at
    // (80, 540). The arrow is 100 wide, so its left side is its centre less 50.
    EXPECT_GT(at("Arrow").x - 50.0f, 300.0f) << "its box is right of the kept-off box";
    EXPECT_NEAR(at("Arrow").y, 540.0f, 1.0f) << "along its way from the centre";

    // A box that leaves the disc's place at the edge clear but stands where its distance would go:
    // the arrow slides in until the distance is clear of it too.
    auto& keepOff = component<engine::RectTransform>("/Canvas/KeepOff");
    // The box now runs from 140 to 340. An arrow at 80 covers 30 to 130 and would fit, but a
    // 120-wide distance 110 to its right would cover 130 to 250 and meet the box.
    keepOff.setAnchoredPosition({140, 0});
    keepOff.setSizeDelta({200, 400});
    step();
    const auto kept = keepOff.screenRect();
    const auto box = onScreen("Arrow/Box");
    EXPECT_TRUE(box.min.x >= kept.max.x || box.max.x <= kept.min.x || box.min.y >= kept.max.y ||
                box.max.y <= kept.min.y)
        << "the distance at " << box.min.x << ".." << box.max.x << " meets the box at " << kept.min.x << ".."
        << kept.max.x;
}

TEST_F(GoalMarkerTest, ItFollowsTheStepsAsTheyAreDoneAndHidesOnceAllAre) {
    EXPECT_EQ(text("/Canvas/Marker/List/Lines"), "\u2610 The lamp\n\u2610 The box");
    goalStep("A").Done();
    step();
    EXPECT_EQ(text("/Canvas/Marker/List/Lines"), "\u2713 The lamp\n\u2610 The box");
    // B was the last of goal 0, so C in goal 1 takes over. Its pin shows within one frame, without
    // the wait that follows a pin giving way to a panel.
    goalStep("B").Done();
    step();
    EXPECT_FALSE(shown("List")) << "a goal of one step has no list";
    EXPECT_TRUE(shown("Pin")) << "the gate, ahead";
    EXPECT_NEAR(at("Pin").y, 540.0f, 0.5f);
    component<TaskKey>("/C").Do_Task();
    step();
    EXPECT_FALSE(shown("Pin"));
    EXPECT_FALSE(shown("Arrow"));
    EXPECT_FALSE(shown("List"));
}

TEST_F(GoalMarkerTest, APanelCoveringTheGameHidesItAll) {
    component<engine::CanvasGroup>("/Canvas/Cover").setAlpha(0.5f);
    step();
    EXPECT_FALSE(shown("Pin"));
    EXPECT_FALSE(shown("List"));
    // The route moves on while the marker is hidden: once the panel goes, the arrow for B shows,
    // not A's pin.
    goalStep("A").Done();
    step();
    EXPECT_FALSE(shown("Arrow"));
    component<engine::CanvasGroup>("/Canvas/Cover").setAlpha(0.0f);
    step();
    EXPECT_TRUE(shown("Arrow"));
    EXPECT_TRUE(shown("List"));
}

TEST_F(GoalMarkerTest, StepsWithOneLabelShareALineTickedWhenAllAreDone) {
    goalStep("B").label = "the lamp";
    step();
    EXPECT_EQ(text("/Canvas/Marker/List/Lines"), "") << "one line is no list";
    goalStep("C").goal = 0;
    step();
    EXPECT_EQ(text("/Canvas/Marker/List/Lines"), "\u2610 The lamp\n\u2610 The gate");
    goalStep("A").Done();
    step();
    EXPECT_EQ(text("/Canvas/Marker/List/Lines"), "\u2610 The lamp\n\u2610 The gate");
    goalStep("B").Done();
    step();
    EXPECT_EQ(text("/Canvas/Marker/List/Lines"), "\u2713 The lamp\n\u2610 The gate");
}

TEST_F(GoalMarkerTest, TheFinishNamesTheStepsStillMissingAndSaysNothingWhenNoneIs) {
    GoalSteps& steps = component<GoalSteps>("/Steps");
    goalStep("B").Done();
    // C is undone as well but belongs to goal 1, and the expected message does not name it.
    steps.SayMissing();
    EXPECT_EQ(text("/Canvas/Tip/BGPanel/TextDetails"), "Still to do: the lamp");
    goalStep("B").label = "the lamp";
    goalStep("B").task.reset(&component<TaskKey>("/C")); // undone again, as a task that starts over
    steps.SayMissing();
    EXPECT_EQ(text("/Canvas/Tip/BGPanel/TextDetails"), "Still to do: the lamp") << "named once";
    // Emptied first, so that an empty text at the end shows that SayMissing wrote nothing.
    component<engine::Text>("/Canvas/Tip/BGPanel/TextDetails").setText("");
    goalStep("A").Done();
    component<TaskKey>("/C").Do_Task();
    steps.SayMissing();
    EXPECT_EQ(text("/Canvas/Tip/BGPanel/TextDetails"), "");
}

TEST_F(GoalMarkerTest, AStepIsDoneWhenItsPickupHasLeftTheScene) {
    goalStep("A").doneWhenGone = true;
    step();
    EXPECT_FALSE(goalStep("A").isDone());
    object("/A").setActive(false);
    step();
    EXPECT_TRUE(goalStep("A").isDone());
    EXPECT_EQ(text("/Canvas/Marker/List/Lines"), "\u2713 The lamp\n\u2610 The box");
}

// A player down in a pit is shown the way out, not the step's thing up where they cannot reach it;
// back out of the pit, the marker shows the step again.
TEST_F(GoalMarkerTest, InADetoursBoxTheMarkerShowsTheWayRound) {
    // The route goes by the player's position, while the pin is drawn for the eye, which stays at
    // the origin.
    const GoalRoute& route = component<GoalSteps>("/Steps");
    glm::vec3 point(0.0f);
    EXPECT_EQ(route.nextTarget(point), &object("/A"));
    // The pit lies at y -10 and its box is centred 1 above that, so the box reaches from -12 to -6
    // in height and 10 to each side: -11 is inside, and the -1 used below is over the top.
    object("/Player").transform().setPosition({3, -11, 2}); // in the pit's box
    EXPECT_EQ(route.nextTarget(point), &object("/Ramp"));
    EXPECT_NEAR(point.x, 3.0f, 1e-4f);
    step();
    EXPECT_TRUE(shown("Pin")) << "the ramp, ahead on the right";
    EXPECT_GT(at("Pin").x, 960.0f);
    object("/Player").transform().setPosition({3, -1, 2}); // over the box's top
    EXPECT_EQ(route.nextTarget(point), &object("/A"));
}

TEST_F(GoalMarkerTest, ATallThingCloseByWithItsTopOutOfViewIsMarkedAtItsFoot) {
    object("/A").transform().setPosition({0, 1, 3});
    goalStep("A").height = 5.0f; // the point over it is 59 degrees up, past the view's top
    step();
    EXPECT_TRUE(shown("Pin"));
    EXPECT_FALSE(shown("Arrow"));
    EXPECT_NEAR(at("Pin").y, 540.0f, 0.5f) << "at its foot, level with the eye";
    // The distance is measured to the foot, 3 away; the point 5 above it would be about 5.8 away.
    EXPECT_EQ(text("/Canvas/Marker/Pin/Box/Label"), "3 m");
    object("/A").transform().setPosition({0, 1, -3});
    step();
    EXPECT_TRUE(shown("Arrow")) << "behind, foot and all";
}

TEST_F(GoalMarkerTest, OnAScreenWithInsetsThePinStandsOnThePointAndTheArrowKeepsInTheSafeArea) {
    // A phone's cut-out on the left and a bar at the bottom: the canvas lays out clear of them.
    input->setSafeInsets({120, 0, 0, 60});
    step(2);
    // Anchored positions count from the safe area's corner here, so this test compares screen
    // rectangles.
    EXPECT_NEAR(onScreen("Pin").centre().x, 960.0f, 0.5f) << "the view is the whole screen's";
    EXPECT_NEAR(onScreen("Pin").min.y, 540.0f, 0.5f);
    goalStep("A").Done();
    step();
    ASSERT_TRUE(shown("Arrow"));
    EXPECT_NEAR(onScreen("Arrow").centre().x, 120.0f + 80.0f, 1.0f) << "the margin from the safe area's edge";
    EXPECT_NEAR(onScreen("Arrow").centre().y, 540.0f, 1.0f) << "level with the screen's centre";
    // A thing behind sends the arrow down. Its x stays at the middle of the whole screen, 960, not
    // at the safe area's middle, (120 + 1920) / 2 = 1020.
    object("/B").transform().setPosition({0, 1, -10});
    step();
    EXPECT_NEAR(onScreen("Arrow").centre().x, 960.0f, 1.0f);
    EXPECT_NEAR(onScreen("Arrow").centre().y, 60.0f + 80.0f, 1.0f);
}

TEST_F(GoalMarkerTest, TheListGivesWayToTheLiftPanelWhileItShows) {
    component<engine::CanvasGroup>("/Canvas/Lift").setAlpha(1.0f);
    step();
    EXPECT_FALSE(shown("List"));
    EXPECT_TRUE(shown("Pin")) << "the way is still shown";
    component<engine::CanvasGroup>("/Canvas/Lift").setAlpha(0.0f);
    step();
    EXPECT_TRUE(shown("List"));
}

TEST_F(GoalMarkerTest, APinThatAPanelWouldCoverGivesWayToTheArrow) {
    // Eight left at a depth of 10 puts the pin at about 960 - 935 * 0.8 = 212, within the view but
    // inside the kept-off box, which spans 0 to 300.
    object("/A").transform().setPosition({-8, 1, 10}); // in view, where the kept-off box stands
    step();
    EXPECT_TRUE(shown("Pin"));
    object("/Canvas/KeepOff").setActive(true);
    step();
    EXPECT_FALSE(shown("Pin"));
    ASSERT_TRUE(shown("Arrow"));
    EXPECT_GT(at("Arrow").x - 50.0f, 300.0f) << "clear of the box";
    EXPECT_NEAR(std::remainder(arrowTurn() - 180.0f, 360.0f), 0.0f, 0.5f) << "pointing at the thing, left";
}

// A point along a panel's edge may fit the pin for a frame or two at a time: the arrow it gave way to
// stays until the pin has fitted for a quarter of a second.
TEST_F(GoalMarkerTest, APinThatGaveWayComesBackOnceItHasFittedAWhile) {
    object("/A").transform().setPosition({-8, 1, 10}); // where the kept-off box stands
    object("/Canvas/KeepOff").setActive(true);
    step();
    ASSERT_TRUE(shown("Arrow"));
    object("/Canvas/KeepOff").setActive(false);
    // Ten frames of 1/60 s fall short of the quarter of a second, which takes 15.
    step(10);
    EXPECT_TRUE(shown("Arrow")) << "the pin has fitted for a sixth of a second";
    object("/Canvas/KeepOff").setActive(true);
    // One frame of not fitting starts the count afresh; had it run on, the next ten frames would
    // bring it to 20 and the pin would be back.
    step();
    object("/Canvas/KeepOff").setActive(false);
    step(10);
    EXPECT_TRUE(shown("Arrow")) << "its wait began again when it stopped fitting";
    // Six more make 16 frames since the last break, just past 15.
    step(6);
    EXPECT_TRUE(shown("Pin"));
    EXPECT_FALSE(shown("Arrow"));
    // The thing is sqrt(64 + 100) = 12.8 away, shown as 13.
    EXPECT_EQ(text("/Canvas/Marker/Pin/Box/Label"), "13 m");
}

} // namespace
