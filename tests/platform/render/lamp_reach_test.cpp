#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/LampReach.h"

namespace {

using engine::blockHides;
using engine::blocksShade;
using engine::LampReach;
using engine::ReachBox;

ReachBox box(glm::vec3 centre, glm::vec3 size) {
    return {centre, glm::mat3(1.0f), size * 0.5f};
}

// A room 10 wide with a lamp in it; its east wall 0.5 thick stands at x = 5.
const glm::vec3 kLamp{0.0f, 2.5f, 0.0f};
const ReachBox kEastWall = box({5.25f, 2.5f, 0.0f}, {0.5f, 5.0f, 10.0f});

TEST(LampReach, ABlockHidesOnlyWhatLiesWhollyBehindIt) {
    struct Case {
        const char* what;
        ReachBox target;
        bool hidden;
    };
    const Case cases[] = {
        {"a crate in the room behind the wall", box({8, 0.5f, 0}, {1, 1, 1}), true},
        {"the next room's top, past the wall's foot", box({9.5f, 2.5f, 0}, {8, 0.5f, 8}), true},
        {"a crate in front of the wall, in the lamp's room", box({3, 0.5f, 0}, {1, 1, 1}), false},
        {"a crate behind the wall but beyond its end", box({8, 0.5f, 9}, {1, 1, 1}), false},
        {"a floor reaching from the lamp's room under the wall into the next",
         box({5, -0.25f, 0}, {10, 0.5f, 8}), false},
        {"a tall box looking over the wall's top", box({8, 6, 0}, {1, 12, 1}), false},
        {"the next room's floor, its foot seen below the wall", box({9.5f, -0.25f, 0}, {8, 0.5f, 8}), false},
        {"a box touching the wall's far face", box({6, 2.5f, 0}, {1, 1, 1}), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blockHides(kEastWall, kLamp, c.target), c.hidden) << c.what;
    // A lamp inside the block is stopped by nothing it could hide behind.
    EXPECT_FALSE(blockHides(kEastWall, {5.25f, 2.5f, 0}, box({8, 0.5f, 0}, {1, 1, 1})));
    // The floor of the room below, seen from the lamp through the room's floor slab.
    EXPECT_TRUE(blockHides(box({0, -0.5f, 0}, {12, 1, 12}), kLamp, box({0, -6.5f, 0}, {10, 1, 10})));
}

TEST(LampReach, BlocksBuiltEdgeToEdgeStopLightTogether) {
    // The lamp's room has a floor under the wall's foot; the next room's floor is seen below the
    // wall alone, but not below the wall and the floor together.
    const ReachBox floor = box({0, -0.25f, 0}, {10.5f, 0.5f, 10});
    const ReachBox nextFloor = box({9.5f, -0.25f, 0}, {8, 0.5f, 8});
    EXPECT_TRUE(blocksHide({kEastWall, floor}, kLamp, nextFloor));
    // The wall in two pieces with a doorway between them, then with the door shut in it.
    const ReachBox south = box({5.25f, 2.5f, -3.0f}, {0.5f, 5.0f, 4.0f});
    const ReachBox north = box({5.25f, 2.5f, 3.0f}, {0.5f, 5.0f, 4.0f});
    const ReachBox door = box({5.25f, 2.5f, 0.0f}, {0.5f, 5.0f, 2.0f});
    const ReachBox crate = box({8, 0.5f, 0}, {1, 1, 1});
    EXPECT_FALSE(blocksHide({south, north, floor}, kLamp, crate));
    EXPECT_TRUE(blocksHide({south, north, door, floor}, kLamp, crate));
    EXPECT_TRUE(blocksHide({south, north, door, floor}, kLamp, nextFloor));
    // A door pushed back out of the wall's plane leaves the doorway open.
    const ReachBox doorBehind = box({9.25f, 2.5f, 0.0f}, {0.5f, 5.0f, 2.0f});
    EXPECT_FALSE(blocksHide({south, north, doorBehind}, kLamp, box({8, 0.5f, 0}, {0.2f, 0.2f, 0.2f})));
}

TEST(LampReach, TheSunIsKeptFromWhatLiesWhollyUnderTheBlocks) {
    // A room below ground: its ceiling slab, and the sun slanting from the west.
    const ReachBox ceiling = box({0, -0.5f, 0}, {12, 1, 12});
    const glm::vec3 sun{0.3f, -1.0f, 0.0f};
    EXPECT_TRUE(blocksShade({ceiling}, sun, box({0, -4, 0}, {8, 1, 8})));
    // Its floor reaches past the ceiling's edge along the slant: the sun falls on the far strip.
    EXPECT_FALSE(blocksShade({ceiling}, sun, box({0, -6.5f, 0}, {11.5f, 1, 11.5f})));
    // With the west wall that closes the room up to the ceiling, the strip is the wall's to shade:
    // no one plane of blocks stops all of the floor's sunlight, but each half of it has one.
    const ReachBox west = box({-6.25f, -4, 0}, {0.5f, 8, 12});
    EXPECT_TRUE(blocksShade({ceiling, west}, sun, box({0, -6.5f, 0}, {11.5f, 1, 11.5f})));
    // A crate on the ground beside the room: in the sun.
    EXPECT_FALSE(blocksShade({ceiling, west}, sun, box({9, 0.5f, 0}, {1, 1, 1})));
}

TEST(LampReach, ATurnedBlockStopsLightAlongItsOwnAxes) {
    // The east wall turned 45 degrees about y, round the lamp: now at the north-east, facing it.
    const glm::mat3 turn = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 1, 0)));
    ReachBox wall = kEastWall;
    wall.axes = turn;
    wall.centre = kLamp + turn * (kEastWall.centre - kLamp);
    const ReachBox behind{kLamp + turn * glm::vec3(8, -2, 0), turn, glm::vec3(0.5f)};
    const ReachBox oldPlace = box({8, 0.5f, 0}, {1, 1, 1});
    EXPECT_TRUE(blockHides(wall, kLamp, behind));
    EXPECT_FALSE(blockHides(wall, kLamp, oldPlace));
}

TEST(LampReach, AnAnswerHoldsUntilTheLampItsBlocksOrTheMeshMove) {
    LampReach reach;
    int lamp = 0, wall = 0, crate = 0, door = 0;
    const ReachBox crateBox = box({8, 0.5f, 0}, {1, 1, 1});
    // The door fills the gap of a wall that ends at z = 1: shut, it hides the crate with the wall.
    const ReachBox shortWall = box({5.25f, 2.5f, 6.0f}, {0.5f, 5.0f, 10.0f});
    const ReachBox shut = box({5.25f, 2.5f, -1.0f}, {0.5f, 5.0f, 4.0f});
    const ReachBox open = box({5.25f, 7.4f, -1.0f}, {0.5f, 5.0f, 4.0f});
    const auto frame = [&](const ReachBox& doorBox, std::uint64_t objects = 1) {
        reach.beginFrame(objects);
        reach.addBlock(&wall, shortWall);
        reach.addBlock(&door, doorBox);
    };
    const auto hidden = [&](const ReachBox& target) {
        return reach.hidden(&lamp, kLamp, 14.0f, &crate, target);
    };
    frame(shut);
    EXPECT_TRUE(hidden(crateBox));
    frame(shut);
    EXPECT_TRUE(hidden(crateBox));
    // The door rises: while it moves it stops nothing, and once up the lamp shines through.
    frame(open);
    EXPECT_FALSE(hidden(crateBox));
    for (std::uint64_t i = 0; i < LampReach::kSettle; ++i)
        frame(open);
    EXPECT_FALSE(hidden(crateBox));
    // Shut again, it stops the light once it has stood still a moment.
    frame(shut);
    EXPECT_FALSE(hidden(crateBox));
    for (std::uint64_t i = 0; i < LampReach::kSettle; ++i)
        frame(shut);
    EXPECT_TRUE(hidden(crateBox));
    // The crate pushed out of the door's shadow, beyond the wall's open end: lit as it moves, and
    // still lit once it stands there.
    const ReachBox pushed = box({8, 0.5f, -6}, {1, 1, 1});
    EXPECT_FALSE(hidden(pushed));
    for (std::uint64_t i = 0; i < LampReach::kSettle; ++i)
        frame(shut);
    EXPECT_FALSE(hidden(pushed));
    // Pushed back behind the door, it is found hidden again once still.
    EXPECT_FALSE(hidden(crateBox));
    for (std::uint64_t i = 0; i < LampReach::kSettle; ++i)
        frame(shut);
    EXPECT_TRUE(hidden(crateBox));
    // A new scene's objects: what was known is forgotten, and the blocks are the new frame's.
    reach.beginFrame(2);
    EXPECT_FALSE(hidden(crateBox));
}

} // namespace
