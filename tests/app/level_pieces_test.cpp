// What the level sets up around the player, met in the shipped play level headless with a
// player's inputs: a locked door's line, the hum of floor -2, a hand that hits the creature.
#include "support/LevelRun.h"
#include "support/Route.h"

namespace {

class LevelPieces : public testsupport::LevelRun {
protected:
    std::string text(const std::string& path) { return fields(path, "Text")["text"].get<std::string>(); }
    bool droneHums() { return fields("/GameManager/Drone", "AudioSource")["isPlaying"].get<bool>(); }
};

using testsupport::Route;

// North from the spawn point, west to the wooden north door and up to it: the box names the door and
// says it is locked, with no button under the line. Once the gold key has opened it (in a later
// chapter), the same place shows nothing of the kind.
TEST_F(LevelPieces, ALockedClipDoorLookedAtShowsItsLineAndNoButton) {
    Route r;
    r.walk(0, 1, 24).walk(-1, 0, 8).walk(0, 1, 4).wait(30);
    playFrames(0, r.frame(), r.script());
    EXPECT_EQ(text("/Canvas/MessageBox/Msg"), "The wooden door is locked");
    EXPECT_EQ(text("/Canvas/MessageBox/Name"), "Door");
    EXPECT_FLOAT_EQ(fields("/Canvas/MessageBox", "CanvasGroup")["alpha"].get<float>(), 1.0f);
    EXPECT_EQ(object("/Canvas/MessageBox/Take")["active"], false);

    // Chapter 1 starts west of there, facing east, the door gone since chapter 0.
    Route later;
    later.walk(-1, 0, 8).walk(0, 1, 4).turn(-90).wait(30);
    playFrames(1, later.frame(), later.script());
    EXPECT_EQ(object("/Level/Doors/Door0")["active"], false);
    EXPECT_NE(text("/Canvas/MessageBox/Msg"), "The wooden door is locked");
}

// Chapter 6 rides down to floor -2, where the hum starts; riding back up to the ground floor on
// the car's panel stops it.
TEST_F(LevelPieces, TheHumOfFloorMinusTwoStopsWhenThePlayerRidesAway) {
    Route r(300);
    r.wait(30);
    playFrames(6, r.frame(), r.script());
    ASSERT_TRUE(droneHums()) << "on floor -2";
    r.press("/Canvas/LiftPanel/Floor1", 180);
    playFrames(6, r.frame(), r.script());
    EXPECT_NEAR(height("/Elevator"), 0.0f, 1e-3) << "back on the ground floor";
    EXPECT_FALSE(droneHums());
}

// A player caught on floor -2 ends the chapter, and the hum ends with it.
TEST_F(LevelPieces, TheHumStopsWhenTheChapterEnds) {
    // Off the car, the player waits there until the creature it woke has come for it.
    Route r(300);
    r.walk(0, 1, 4).wait(1000);
    std::string log = playFrames(6, r.frame(), r.script());
    ASSERT_NE(log.find("Mission Failed"), std::string::npos);
    EXPECT_FALSE(droneHums());
}

// At the start of chapter 4 the player faces the creature, which waits a while before it hunts;
// a few steps toward it, the reticle put on it, the red hand launched at it hits it: the creature
// is told of the hit, and nothing else changes.
TEST_F(LevelPieces, AHandThatHitsTheCreatureReachesItsHandHit) {
    Route r(100);
    r.walk(0, 1, 4).pitch(-11);
    nlohmann::json script = r.script();
    for (int frame = 150; frame <= 430; frame += 70)
        script.push_back({{"frame", frame}, {"key", "G"}});
    std::string log = playFrames(4, 500, script);
    EXPECT_NE(log.find("Player Hand Hit Monster Apply Damage"), std::string::npos) << log;
    EXPECT_EQ(log.find("Mission Failed"), std::string::npos);
    EXPECT_FLOAT_EQ(fields("/Canvas/LevelComplete", "CanvasGroup")["alpha"].get<float>(), 0.0f);
}

// The watch camera over the market's door sweeps the street: 60 degrees out in 8 s, and back.
TEST_F(LevelPieces, TheWatchCameraOnTheMarketSweepsTheStreet) {
    const std::string head = "/Market/WatchCamera/Head";
    playFrames(0, 4 * 60, nlohmann::json::array());
    EXPECT_NEAR(object(head)["localRotation"][1].get<float>(), 30.0f, 1.0f) << "half way out";
    playFrames(0, 12 * 60, nlohmann::json::array());
    EXPECT_NEAR(object(head)["localRotation"][1].get<float>(), 30.0f, 1.0f) << "half way back";
}

} // namespace
