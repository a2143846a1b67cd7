/*
 * Walks a player through two trigger posts and checks what each entry does to the left hand's
 * line, to the gate's completion and to the clip that raises its leaf. Every test drives the gate
 * through the same helper, which puts the player on a post and takes it away again. Because the
 * outcome depends on which post is entered first, the order of those calls is what the tests vary.
 */
#include "interaction/Key.h"
#include "interaction/OpenDoor_M.h"
#include "interaction/Pole.h"
#include "player/PlayerShootController.h"
#include "support/SceneFixture.h"

namespace {

// The player's body carries the hands; two posts stand ahead of a gate whose leaf rises on its
// clip.
const char* kGate = R"({
  "assets": {
    "rise": {"type": "AnimationClip", "length": 1, "tracks": [{"path": "", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 3, 0]}]}]}
  },
  "prefabs": {
    "Post": {"name": "Post", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]}],
             "children": [{"name": "Point", "transform": {"position": [0, 1, 0]}}]}
  },
  "objects": [
    {"name": "Game", "components": [{"type": "GameManager", "Player": "/Player"}]},
    {"name": "Player", "tag": "Player", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.5, 2, 0.5]},
       {"type": "PlayerShootController",
        "Left": {"Line": "/Player/LeftLine", "startPoint": "/Player", "movePoint": "/Player/Hand"},
        "Right": {"Line": "/Player/RightLine", "startPoint": "/Player", "movePoint": "/Player/Hand"}}],
     "children": [
       {"name": "LeftLine", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 1]]}]},
       {"name": "RightLine", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 1]]}]},
       {"name": "Hand", "transform": {"position": [0, 0, 1.3]}}
     ]},
    {"prefab": "Post", "name": "Post1", "transform": {"position": [-5, 0, 0]}},
    {"prefab": "Post", "name": "Post2", "transform": {"position": [5, 0, 0]}},
    {"name": "Gate", "components": [{"type": "OpenDoor_M", "Pole_1": "/Post1", "Pole_2": "/Post2", "animator": "/Gate/Leaf",
        "grobnikBody": {"clip": "rise"}, "keyObj": "/Prize"}],
     "children": [{"name": "Leaf", "components": [{"type": "Animation", "clips": ["rise"], "playAutomatically": false}]}]},
    {"name": "Prize", "transform": {"position": [0, 0, 20]}, "components": [{"type": "Key"}]}
  ]
})";

class Gate : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        load(kGate);
        step();
    }
    // Moves the player onto the post for three frames, then back to its starting place for three
    // more. The way back matters: the player has to leave the trigger before a later call for the
    // same post can count as a new entry. At z -10 it is clear of both posts, which stand at z 0.
    void enter(const std::string& post) {
        object("/Player").transform().setPosition(object(post).transform().position());
        step(3);
        object("/Player").transform().setPosition({0, 0, -10});
        step(3);
    }
    OpenDoor_M& gate() { return component<OpenDoor_M>("/Gate"); }
    engine::LineRenderer& line() { return component<engine::LineRenderer>("/Player/LeftLine"); }
    engine::Animation& leaf() { return component<engine::Animation>("/Gate/Leaf"); }
    // The bend is expected at the post's Point child, one unit above the post itself, so Post1
    // gives (-5, 1, 0).
    glm::vec3 marker(const std::string& post) { return object(post + "/Point").transform().position(); }
};

TEST_F(Gate, BothPostsInTurnBendTheLineTwiceAndRaiseTheGateOnce) {
    enter("/Post1");
    // The Post prefab lists no Pole, so the component found here was added while the scene was
    // being set up.
    EXPECT_TRUE(component<Pole>("/Post1").isActionComplete());
    EXPECT_FALSE(gate().isActionComplete());
    EXPECT_FALSE(leaf().isPlaying());
    enter("/Post2");
    // The line starts with two points and gains one per post: start, first post, second post, end.
    // The assertion stops the test here if points are missing, before they are read by index.
    ASSERT_EQ(line().positionCount(), 4);
    EXPECT_EQ(line().position(1), marker("/Post1"));
    EXPECT_EQ(line().position(2), marker("/Post2"));
    EXPECT_TRUE(gate().isActionComplete());
    EXPECT_TRUE(leaf().isPlaying());
    // The clip lasts one second, so after 1.2 s it has ended and the leaf rests at its last key, 3
    // units up.
    stepSeconds(1.2);
    EXPECT_NEAR(object("/Gate/Leaf").transform().localPosition().y, 3.0f, 1e-4);
}

// Out of turn, the line cannot have the second post as its point 2: it bends round that post
// first, and the first post, passed afterwards, takes point 1.
TEST_F(Gate, TheSecondPostFirstOpensAtOnceAndTheLineBendsRoundThePostsAsPassed) {
    enter("/Post2");
    EXPECT_TRUE(gate().isActionComplete());
    EXPECT_TRUE(leaf().isPlaying());
    ASSERT_EQ(line().positionCount(), 3);
    EXPECT_EQ(line().position(1), marker("/Post2"));
    enter("/Post1");
    // The count stays at 3 because the first post overwrites point 1 instead of adding a point, so
    // the bend round the second post is gone.
    ASSERT_EQ(line().positionCount(), 3);
    EXPECT_EQ(line().position(1), marker("/Post1"));
}

TEST_F(Gate, EveryEntryRepeatsItsStepButARunningClipIsNotRestarted) {
    enter("/Post1");
    enter("/Post2");
    // The clip is about half done here. The two entries below take 12 frames, about 0.2 s, so it
    // is still running when the second post is entered again. A restart there would leave the leaf
    // well below the height saved on the next line.
    stepSeconds(0.5);
    const float halfway = object("/Gate/Leaf").transform().localPosition().y;
    enter("/Post1");
    enter("/Post2");
    // The bends are where they were: a post passed again adds no second bend.
    EXPECT_EQ(line().positionCount(), 4);
    EXPECT_EQ(line().position(1), marker("/Post1"));
    EXPECT_EQ(line().position(2), marker("/Post2"));
    EXPECT_GT(object("/Gate/Leaf").transform().localPosition().y, halfway);
}

TEST_F(Gate, OnlyThePlayerOpensItAndAGrabBeforeThatPlaysNothing) {
    // Only the tag changes. The body and its collider still pass through both triggers, so it is
    // the tag that keeps the posts from answering.
    object("/Player").setTag("Untagged");
    enter("/Post1");
    enter("/Post2");
    EXPECT_FALSE(gate().isActionComplete());
    EXPECT_FALSE(component<Pole>("/Post2").isActionComplete());
    EXPECT_EQ(line().positionCount(), 2);
    // Not ready: a grab of the gate plays nothing.
    gate().DoAnimation();
    EXPECT_FALSE(leaf().isPlaying());
}

TEST_F(Gate, ThePrizeSaysWhatItIsAndVanishesWhenTaken) {
    auto& prize = component<Key>("/Prize");
    EXPECT_EQ(prize.msg, "Get A Grobnik Body");
    prize.DoAnimation();
    EXPECT_FALSE(object("/Prize").activeSelf());
    // The gate refers to the prize as its keyObj, yet taking the prize does not complete the gate.
    EXPECT_FALSE(gate().isActionComplete());
}

} // namespace
