// Bots that play the shipped level's chapters from their start to the completion panel with a
// player's inputs only: the joystick, look drags and on-screen buttons pressed by path.
#include "support/LevelRun.h"
#include "support/Route.h"

namespace {

using testsupport::Route;

class ChapterBot : public testsupport::LevelRun {
protected:
    float completionAlpha() const {
        return fields("/Canvas/LevelComplete", "CanvasGroup")["alpha"].get<float>();
    }
};

// Floor -1, after the ride down (the player faces east, the storeroom door on the left): onto the
// switch, in through the risen door to the green spot, back onto the car, up to the ground floor
// and off it west onto the green spot there.
TEST_F(ChapterBot, ChapterTwoTheStoreroomAndTheRideBackUp) {
    Route r(130);
    r.walk(0, 1, 7)     // east across floor -1
        .walk(-1, 0, 4) // north onto the switch
        .wait(60)       // the door rises
        .walk(0, 1, 2)
        .walk(-1, 0, 7.5) // through the door to the storeroom's spot
        .walk(1, 0, 11.5) // back out, south to the car's row
        .walk(0, -1, 9)   // west onto the car
        .press("/Canvas/LiftPanel/Floor1", 140)
        .walk(0, -1, 7) // off the car onto the ground floor's spot
        .wait(60);
    std::string log = finishChapter(2, r);
    EXPECT_EQ(log.find("Previous Task Not Complete"), std::string::npos) << log;
    EXPECT_EQ(fields("/Guidance/Guide2/Errand", "TaskManager")["AllComplete"], true);
    EXPECT_FLOAT_EQ(completionAlpha(), 1.0f);
    EXPECT_EQ(state_["settings"]["ch2_door"], 1);
    EXPECT_EQ(state_["settings"]["ch2_lamp"], 1);
}

// Floor 2, after the ride up (facing east, the gaps to the north on the left): onto the pad that
// turns the plank, over the plank to the far platform and its pad, back to the bridge as it slides
// out, over it to the exit pad on the ledge.
TEST_F(ChapterBot, ChapterThreeThePlankAndTheBridgeOverTheGaps) {
    Route r(130);
    r.walk(0, 1, 4.5)
        .walk(-1, 0, 5) // onto the turning pad
        .wait(130)      // the plank turns over the gap
        .walk(0, 1, 4.1)
        .walk(-1, 0, 7) // over the plank
        .walk(0, 1, 2.2)
        .wait(100) // the bridge slides out
        .walk(0, -1, 2.2)
        .walk(-1, 0, 10) // over the bridge to the exit pad
        .wait(60);
    finishChapter(3, r);
    EXPECT_NEAR(object("/Level/Gaps/Turntable")["rotation"][1].get<float>(), 180.0f, 1.0f);
    EXPECT_FLOAT_EQ(completionAlpha(), 1.0f);
    EXPECT_EQ(state_["settings"]["ch3_bridge"], 1);
    EXPECT_GT(height("/PlayerRoot/Player"), 10.5f);
}

// The building keeps what the earlier chapters did: started directly, chapter 4 finds floor 2's
// plank turned and its bridge out, and the storeroom on floor -1 open.
TEST_F(ChapterBot, ALaterChapterFindsTheGapsOfFloorTwoLaidAndTheStoreroomOpen) {
    play(4, 3.0, nlohmann::json::array());
    EXPECT_NEAR(object("/Level/Gaps/Turntable")["rotation"][1].get<float>(), 180.0f, 1.0f);
    EXPECT_NEAR(object("/Level/Gaps/SlideBridge")["position"][2].get<float>(), 18.5f, 1e-3);
    EXPECT_EQ(object("/Level/Doors/Door2")["active"], false);
    EXPECT_FLOAT_EQ(completionAlpha(), 0.0f);
}

} // namespace
