/*
 * Moves a body into and out of contact with tasks and checks which contacts count. On the course,
 * a pole or touch spot completes, refuses or reports itself already done by its place in a
 * sequence, and a pole taken in order also adds its marker to the left hand's line. Results are
 * read from the task flags, the line's points and counts of log messages, which run over the whole
 * test unless the log is cleared. A second fixture checks a contact pad against a table of tags,
 * delays and collider kinds.
 */
#include "flow/GameManager.h"
#include "player/PlayerShootController.h"
#include "support/SceneFixture.h"
#include "tasks/TaskAction.h"
#include "tasks/TaskBody.h"
#include "tasks/TaskManager.h"
#include "tasks/TaskTouchBody.h"

namespace {

// The player's body carries the hands; three poles stand in a row ahead of it, two touch spots
// beyond them, and a pole and a spot that no sequence lists.
const char* kCourse = R"({
  "prefabs": {
    "Pole": {"name": "Pole", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]}, {"type": "TaskBody"}],
             "children": [{"name": "Point", "transform": {"position": [0, 1, 0]}}]},
    "Spot": {"name": "Spot", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]}, {"type": "TaskTouchBody"}]}
  },
  "objects": [
    {"name": "Game", "components": [{"type": "GameManager", "Player": "/Player"}]},
    {"name": "Player", "tag": "Player",
     "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.5, 2, 0.5]},
       {"type": "PlayerShootController",
        "Left": {"Line": "/Player/LeftLine", "parent": "/Player/LeftArm", "startPoint": "/Player/LeftStart", "movePoint": "/Player/LeftArm/LeftHand"},
        "Right": {"Line": "/Player/RightLine", "parent": "/Player/RightArm", "startPoint": "/Player/RightStart", "movePoint": "/Player/RightArm/RightHand"}}],
     "children": [
       {"name": "LeftLine", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 1]]}]},
       {"name": "RightLine", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 1]]}]},
       {"name": "LeftStart", "transform": {"position": [-0.3, 0, 0]}},
       {"name": "RightStart", "transform": {"position": [0.3, 0, 0]}},
       {"name": "LeftArm", "children": [{"name": "LeftHand", "transform": {"position": [-0.3, 0, 1.3]}}]},
       {"name": "RightArm", "children": [{"name": "RightHand", "transform": {"position": [0.3, 0, 1.3]}}]}
     ]},
    {"name": "Poles", "components": [{"type": "TaskManager", "Tasks": ["/Poles/Pole1", "/Poles/Pole2", "/Poles/Pole3"]}],
     "children": [
       {"prefab": "Pole", "name": "Pole1", "transform": {"position": [-6, 0, 10]}, "overrides": {".": {"TaskBody": {"pointIndex": 1}}}},
       {"prefab": "Pole", "name": "Pole2", "transform": {"position": [0, 0, 10]}, "overrides": {".": {"TaskBody": {"pointIndex": 2}}}},
       {"prefab": "Pole", "name": "Pole3", "transform": {"position": [6, 0, 10]}, "overrides": {".": {"TaskBody": {"pointIndex": 3}}}}
     ]},
    {"name": "Spots", "components": [{"type": "TaskManager", "Tasks": ["/Spots/Spot1", "/Spots/Spot2"]}],
     "children": [
       {"prefab": "Spot", "name": "Spot1", "transform": {"position": [-6, 0, 20]}},
       {"prefab": "Spot", "name": "Spot2", "transform": {"position": [6, 0, 20]}}
     ]},
    {"prefab": "Pole", "name": "LonePole", "transform": {"position": [-6, 0, 30]}},
    {"prefab": "Spot", "name": "LoneSpot", "transform": {"position": [6, 0, 30]}}
  ]
})";

class Kinds : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        load(kCourse);
        step();
    }
    // Walks the body into an object's zone and back out to the open ground.
    void enter(const std::string& path) {
        // The body is set down straight in the zone, so it crosses no other on the way, and
        // neighbours stand too far apart to be touched with it. Three frames, 0.05 s, leave time
        // for the contact to begin, and three more in the open for it to end; without that, a
        // second visit would be no new entry.
        object("/Player").transform().setPosition(object(path).transform().position());
        step(3);
        object("/Player").transform().setPosition({0, 0, -10});
        step(3);
    }
    Shooter& left() { return component<PlayerShootController>("/Player").Left; }
    engine::LineRenderer& line() { return component<engine::LineRenderer>("/Player/LeftLine"); }
    TaskBody& pole(int n) { return component<TaskBody>("/Poles/Pole" + std::to_string(n)); }
    TaskTouchBody& spot(int n) { return component<TaskTouchBody>("/Spots/Spot" + std::to_string(n)); }
    glm::vec3 marker(int n) {
        return object("/Poles/Pole" + std::to_string(n) + "/Point").transform().position();
    }
};

struct PoleCase {
    const char* name;
    std::vector<int> entries;
    // One character for each pole in order, 1 for done: "100" is the first pole alone.
    const char* done;
    int refused;
    int again;
};

class PoleOrder : public Kinds, public ::testing::WithParamInterface<PoleCase> {};

// Traced for {2, 1, 2}: the first entry is refused, then 1 and 2 complete, so done is "110" with 3
// hits, 1 refusal and 2 completions. The points grow from 1 to 3 and the line from 2 positions to
// 4.
TEST_P(PoleOrder, OnlyThePoleAfterTheLastDoneOneBendsTheLine) {
    const PoleCase& c = GetParam();
    for (int n : c.entries)
        enter("/Poles/Pole" + std::to_string(n));
    std::string done;
    for (int n = 1; n <= 3; ++n)
        done += pole(n).isDone && pole(n).isTaskComplete() ? '1' : '0';
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(log.count("Pole: Player Hit Pole"), static_cast<int>(c.entries.size()));
    EXPECT_EQ(log.count("Previous Task Not Complete Yet Please Complete first one"), c.refused);
    EXPECT_EQ(log.count("task is already Complete"), c.again);
    const int bends = static_cast<int>(std::count(done.begin(), done.end(), '1'));
    EXPECT_EQ(log.count("task Complete"), bends);
    EXPECT_EQ(left().points.size(), static_cast<std::size_t>(1 + bends));
    EXPECT_EQ(line().positionCount(), 2 + bends); // start, the markers, the hand
}

// The last argument names each case by its first field in place of a number; such names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Poles, PoleOrder,
                         ::testing::Values(PoleCase{"InOrder", {1, 2, 3}, "111", 0, 0},
                                           PoleCase{"SecondFirst", {2}, "000", 1, 0},
                                           PoleCase{"SkippingOne", {1, 3}, "100", 1, 0},
                                           PoleCase{"RefusedThenInOrder", {2, 1, 2}, "110", 1, 0},
                                           PoleCase{"EnteredTwice", {1, 1}, "100", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Kinds, TheLineRunsThroughTheMarkersInOrderAndTheSequenceCompletes) {
    int completed = 0;
    component<TaskManager>("/Poles").OnAllComplete.addListener([&] { ++completed; });
    for (int n = 1; n <= 3; ++n)
        enter("/Poles/Pole" + std::to_string(n));
    ASSERT_EQ(line().positionCount(), 5);
    for (int n = 1; n <= 3; ++n) {
        // Index 0 is the start, so marker n stands at index n in both the line and the points; the
        // hand comes last, at 4.
        EXPECT_EQ(line().position(n), marker(n)) << n;
        EXPECT_EQ(left().points[static_cast<std::size_t>(n)], marker(n)) << n;
    }
    // Start and end still follow the hands after each frame.
    EXPECT_EQ(line().position(4), object("/Player/LeftArm/LeftHand").transform().position());
    // Gives the sequence time to report; a count of exactly 1 also shows that the event is not
    // raised for every pole.
    stepSeconds(0.6);
    EXPECT_EQ(completed, 1);
}

TEST_F(Kinds, APointIndexTheLineDoesNotHaveIsSkippedAndThePoleStillCounts) {
    // A fresh line has two positions, 0 and 1, so 9 names none. The marker is still added to the
    // points, and the line grows to 3 positions, not to 10.
    pole(1).pointIndex = 9;
    enter("/Poles/Pole1");
    EXPECT_TRUE(pole(1).isDone);
    ASSERT_EQ(left().points.size(), 2u);
    EXPECT_EQ(left().points[1], marker(1));
    EXPECT_EQ(line().positionCount(), 3);
}

TEST_F(Kinds, AGrabCompletesAnyKindOutOfOrderWithoutBendingTheLine) {
    // Poles 1 and 2 and spot 1 are undone, so walking in would be refused here; Done_Task passes
    // over the order and leaves the line with its start point alone.
    pole(3).Done_Task();
    spot(2).Done_Task();
    EXPECT_TRUE(pole(3).isDone && pole(3).isTaskComplete());
    EXPECT_TRUE(spot(2).isDone && spot(2).isTaskComplete());
    EXPECT_EQ(left().points.size(), 1u);
    pole(3).Reset_Task();
    spot(2).ResetTask();
    EXPECT_FALSE(pole(3).isDone || pole(3).isTaskComplete());
    EXPECT_FALSE(spot(2).isDone || spot(2).isTaskComplete());
}

TEST_F(Kinds, TouchSpotsKeepTheirOrder) {
    enter("/Spots/Spot2");
    EXPECT_TRUE(log.contains("please done previous task first"));
    EXPECT_FALSE(spot(2).isDone);
    enter("/Spots/Spot1");
    enter("/Spots/Spot2");
    EXPECT_TRUE(spot(1).isDone && spot(2).isDone);
    // This entry finds the spot done: the 4 hits are 1 refusal, 2 completions and 1 repeat.
    enter("/Spots/Spot2");
    EXPECT_EQ(log.count("Player Body is Hitted To Task"), 4);
    EXPECT_EQ(log.count("task Complete"), 2);
    EXPECT_EQ(log.count("task already Complete"), 1);
}

TEST_F(Kinds, ATaskNoSequenceListsRefusesOrderedAttemptsButTakesAGrab) {
    for (const char* path : {"/LonePole", "/LoneSpot"}) {
        // Cleared for each path, so that the count of 1 below belongs to this object alone.
        log.clear();
        enter(path);
        auto* task = object(path).getComponent<TaskKind>();
        EXPECT_FALSE(task->isDone) << path;
        EXPECT_EQ(log.count("Task " + std::string(path) + " belongs to no task sequence; attempt refused"), 1)
            << path;
        EXPECT_EQ(left().points.size(), 1u) << path;
        task->Done_Task();
        EXPECT_TRUE(task->isDone) << path;
    }
}

// A contact trigger: a body tagged "Crate" or "Player" is dropped onto it (a trigger zone or a
// solid block).
struct ActionCase {
    const char* name;
    bool trigger;
    bool useDelay;
    const char* bodyTag;
    int touches;
    int firedAtOnce;
    // Counts the firings added during the second after the touches, not the total.
    int firedAfterDelay;
};

class ContactTrigger : public testsupport::SceneFixture, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ContactTrigger, FiresOnTheRightTagOrOncePerTouchAfterTheDelay) {
    const ActionCase& c = GetParam();
    // The pad is 1 high around the origin, so its top is at 0.5: a body set at 0.5 overlaps it and
    // one at 5 is clear. The two flags and the tag are spliced in as JSON text.
    load(
        std::string(R"({"objects": [
      {"name": "Pad", "components": [{"type": "BoxCollider", "size": [2, 1, 2], "isTrigger": )") +
        (c.trigger ? "true" : "false") + R"(},
         {"type": "TaskAction", "tagDetection": "Player", "duration": 1, "Usedelay": )" +
        (c.useDelay ? "true" : "false") + R"(}]},
      {"name": "Body", "tag": ")" +
        c.bodyTag +
        R"(", "transform": {"position": [0, 5, 0]}, "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]}
    ]})");
    int fired = 0;
    component<TaskAction>("/Pad").OnComplete.create();
    component<TaskAction>("/Pad").OnComplete.addListener([&] { ++fired; });
    step();
    // Each touch takes 6 frames, 0.1 s, so even two are over well within the 1 s delay and no
    // delayed firing is counted as an immediate one.
    for (int i = 0; i < c.touches; ++i) {
        object("/Body").transform().setPosition({0, 0.5f, 0});
        step(3);
        object("/Body").transform().setPosition({0, 5, 0});
        step(3);
    }
    EXPECT_EQ(fired, c.firedAtOnce);
    // The second of two touches begins about 0.1 s in and is due at about 1.1 s; after this step
    // 1.2 s have passed, so both have fired.
    stepSeconds(1.0);
    EXPECT_EQ(fired, c.firedAtOnce + c.firedAfterDelay);
}

// With the delay on, a Crate fires a pad that looks for Player: the tag does not matter, and each
// of the two touches counts. Without the delay the tag decides, for zone and block alike.
INSTANTIATE_TEST_SUITE_P(TaskAction, ContactTrigger,
                         ::testing::Values(ActionCase{"TriggerRightTag", true, false, "Player", 1, 1, 0},
                                           ActionCase{"TriggerOtherTag", true, false, "Crate", 1, 0, 0},
                                           ActionCase{"CollisionRightTag", false, false, "Player", 2, 2, 0},
                                           ActionCase{"CollisionOtherTag", false, false, "Crate", 1, 0, 0},
                                           ActionCase{"DelayAnyTagEachTouch", true, true, "Crate", 2, 0, 2},
                                           ActionCase{"DelayOnCollision", false, true, "Player", 1, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
