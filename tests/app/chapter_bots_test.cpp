// Bots that play the shipped level's chapters from their start to the completion panel with a
// player's inputs only: the joystick, look drags and on-screen buttons pressed by path.
#include <fstream>

#include "support/LevelRun.h"
#include "support/Route.h"

#include <cmath>
#include <fstream>
#include <glm/glm.hpp>
#include <vector>

namespace {

using testsupport::Pace;
using testsupport::Route;

class ChapterBot : public testsupport::LevelRun {
protected:
    float completionAlpha() const {
        return fields("/Canvas/LevelComplete", "CanvasGroup")["alpha"].get<float>();
    }
};

// Each chapter's bot plays at a bot's pace and at a new player's, who reads first and takes a
// second before each look and each press.
using ChapterBotAtPace = testsupport::AtPace<ChapterBot>;

INSTANTIATE_TEST_SUITE_P(Paces, ChapterBotAtPace, testsupport::bothPaces(), testsupport::PaceName());

// Every look drag of a route turns the view as far as it says, however long: each goes down on
// the look half clear of the on-screen controls (a finger that lands on one never turns the view),
// and one too long for the screen is played as several.
TEST_F(ChapterBot, ARoutesTurnsAndPitchesOfAnyLengthTurnTheViewAsFarAsTheySay) {
    struct Look {
        int yaw, pitch;
    };
    // Whole steps of three degrees, which a drag turns exactly; the pitches come back level.
    const Look looks[] = {{6, 0},  {-6, 0}, {96, 0}, {150, 0}, {-93, 0}, {-150, 0}, {0, 3},
                          {0, -3}, {0, 30}, {0, 42}, {0, -72}, {0, -60}, {0, 60}};
    Route r(30);
    nlohmann::json script = nlohmann::json::array();
    std::vector<std::string> dumps;
    auto dumpAt = [&](int frame) {
        dumps.push_back((dir_ / ("look" + std::to_string(dumps.size()) + ".json")).string());
        script.push_back({{"frame", frame}, {"dump", dumps.back()}});
    };
    dumpAt(r.frame());
    for (const Look& look : looks) {
        if (look.yaw != 0)
            r.turn(look.yaw);
        else
            r.pitch(look.pitch);
        dumpAt(r.frame());
    }
    for (const auto& action : r.script())
        script.push_back(action);
    play(0, r.seconds() + 0.5, script);
    auto view = [&](std::size_t k) {
        std::ifstream in(dumps[k]);
        const auto rotation = objectIn(nlohmann::json::parse(in), "/PlayerRoot/Player")["rotation"];
        return glm::vec2(rotation[0].get<float>(), rotation[1].get<float>());
    };
    // An angle's change, whichever way round it was written.
    auto turned = [](float from, float to) { return std::remainder(to - from, 360.0f); };
    for (std::size_t k = 0; k < std::size(looks); ++k) {
        const glm::vec2 before = view(k), after = view(k + 1);
        EXPECT_NEAR(turned(before.y, after.y), static_cast<float>(looks[k].yaw), 0.01f) << "look " << k;
        // Looking up lowers the view's pitch angle.
        EXPECT_NEAR(turned(before.x, after.x), static_cast<float>(-looks[k].pitch), 0.01f) << "look " << k;
    }
}

// Floor -1, after the ride down (the player faces east): the storeroom key on its stand ahead,
// north through the raised door and over the rotten floor without stopping to the back, east and
// south into the corridor, the blue hand up at the key over the far door, out through it, west to
// the lift's call button (the lift went up as the player stepped in), onto the car, up to the
// ground floor and off it west onto the green spot there.
TEST_P(ChapterBotAtPace, ChapterTwoTheStoreroomKeysTheRottenFloorAndTheLiftCalledBack) {
    const std::string take = "/Canvas/MessageBox/Take";
    Route r(130, GetParam());
    r.walk(0, 1, 8.6) // east, up to the key's stand
        .wait(30)
        .press(take, 80); // the storeroom door rises
    const int doorUp = r.frame();
    r.walk(-1, 0, 13)     // north through the door and over the tiles to the back
        .walk(0, 1, 4.2); // east along the back wall
    const int atTheBack = r.frame();
    r.turn(90) // south, down the corridor
        .walk(0, 1, 3)
        .pitch(30) // up at the key over the far door
        .press("/Canvas/LeftHandButton", 170)
        .pitch(-30)
        .walk(0, 1, 6.7) // out through the far door
        .turn(90)        // west, to the lift's call button
        .walk(0, 1, 7.8)
        .wait(30)
        .press(take, 150) // the car comes down
        .walk(-1, 0, 3.3) // south to the car's row
        .walk(0, 1, 5)    // west onto the car
        .press("/Canvas/LiftPanel/Floor1", 140);
    const int upstairs = r.frame();
    r.walk(0, 1, 7) // off the car onto the ground floor's spot
        .wait(60);
    // The goal line follows the errand: the storeroom open, past its rotten floor the blue key, and
    // once the car is up, the green spot.
    const std::pair<int, const char*> stages[] = {{doorUp, "The storeroom on your left is open."},
                                                  {atTheBack, "Past the rotten floor:"},
                                                  {upstairs, "Ground floor: step on the green spot"}};
    nlohmann::json script = r.script();
    for (const auto& [frame, line] : stages)
        script.push_back(
            {{"frame", frame}, {"dump", (dir_ / ("stage" + std::to_string(frame) + ".json")).string()}});
    std::string log = finishChapter(2, script, r.frame());
    for (const auto& [frame, words] : stages) {
        std::ifstream in(dir_ / ("stage" + std::to_string(frame) + ".json"));
        const std::string line =
            fieldsIn(nlohmann::json::parse(in), "/Canvas/TopTips/BGPanel/TextDetails", "Text")["text"];
        EXPECT_EQ(line.rfind(words, 0), 0u) << "frame " << frame << ": " << line;
    }
    EXPECT_EQ(log.find("Previous Task Not Complete"), std::string::npos) << log;
    EXPECT_EQ(log.find("please done previous task first"), std::string::npos) << log;
    EXPECT_NE(log.find("Lift called to floor -1"), std::string::npos) << log;
    EXPECT_EQ(fields("/Guidance/Guide2/Errand", "TaskManager")["AllComplete"], true);
    // The tiles the player crossed fell into the pit.
    for (const char* tile : {"Tile0", "Tile1", "Tile2"})
        EXPECT_LT(height(std::string("/Guidance/Guide2/RottenFloor/") + tile), -7.0f) << tile;
    // The goal line named each step in turn and ends with the last one (the lift passing the
    // start's pad does not put the first one back).
    EXPECT_EQ(fields("/Canvas/TopTips/BGPanel/TextDetails", "Text")["text"].get<std::string>().rfind(
                  "Ground floor: step on the green spot", 0),
              0u);
    for (const char* marker : {"ch2_door", "ch2_exit", "ch2_lamp"})
        EXPECT_EQ(state_["settings"][marker], 1) << marker;
}

// Floor 2, after the ride up (facing east, the gaps to the north on the left): onto the pad that
// turns the plank, over the plank to the far platform and its pad, back to the bridge as it slides
// out, over it to the exit pad on the ledge. Along the way the goal line names each step in turn and
// each step lights the lamp over the next part of the room.
TEST_P(ChapterBotAtPace, ChapterThreeThePlankAndTheBridgeOverTheGaps) {
    Route r(130, GetParam());
    const int landed = r.frame();
    r.walk(0, 1, 4.5)
        .walk(-1, 0, 5) // onto the turning pad
        .wait(130);     // the plank turns over the gap
    const int turned = r.frame();
    r.walk(0, 1, 4.1)
        .walk(-1, 0, 7) // over the plank
        .walk(0, 1, 2.2)
        .wait(100); // the bridge slides out
    const int slid = r.frame();
    r.walk(0, -1, 2.2)
        .walk(-1, 0, 10) // over the bridge to the exit pad
        .wait(60);
    struct Stage {
        int frame;
        const char* line;
        const char* lampLit;  // the lamp the step switched on
        const char* lampDark; // the next one, still off
    };
    const Stage stages[] = {
        {landed, "Floor 2, the gaps: step on the yellow pad", "/Level/Lamps/Lamp3",
         "/Level/Gaps/Lamps/FarLamp"},
        {turned, "The plank turns across the gap", "/Level/Gaps/Lamps/FarLamp",
         "/Level/Gaps/Lamps/LedgeLamp"},
        {slid, "The metal bridge slides out to the ledge", "/Level/Gaps/Lamps/LedgeLamp", nullptr},
    };
    nlohmann::json script = r.script();
    for (const Stage& s : stages)
        script.push_back(
            {{"frame", s.frame}, {"dump", (dir_ / ("stage" + std::to_string(s.frame) + ".json")).string()}});
    finishChapter(3, script, r.frame());
    EXPECT_NEAR(object("/Level/Gaps/Turntable")["rotation"][1].get<float>(), 180.0f, 1.0f);
    EXPECT_FLOAT_EQ(completionAlpha(), 1.0f);
    EXPECT_EQ(state_["settings"]["ch3_bridge"], 1);
    EXPECT_EQ(state_["settings"]["ch3_lamp"], 1);
    EXPECT_GT(height("/PlayerRoot/Player"), 10.5f);
    for (const Stage& s : stages) {
        std::ifstream in(dir_ / ("stage" + std::to_string(s.frame) + ".json"));
        const nlohmann::json at = nlohmann::json::parse(in);
        const std::string line = fieldsIn(at, "/Canvas/TopTips/BGPanel/TextDetails", "Text")["text"];
        EXPECT_EQ(line.rfind(s.line, 0), 0u) << "frame " << s.frame << ": " << line;
        EXPECT_EQ(objectIn(at, std::string(s.lampLit) + "/Bulb")["active"], true) << s.lampLit;
        if (s.lampDark) {
            EXPECT_EQ(objectIn(at, std::string(s.lampDark) + "/Bulb")["active"], false) << s.lampDark;
        }
    }
}

// A player who steps back onto the turning pad leaves the plank across the gap, and one who falls
// into the gap walks up the ramp in the pit's corner by the lift and jumps back onto floor 2.
TEST_F(ChapterBot, ChapterThreeThePlankStaysAcrossAndAFallIntoTheGapIsClimbedBack) {
    Route r(130);
    r.walk(0, 1, 4.5)
        .walk(-1, 0, 5) // onto the turning pad
        .wait(130)
        .walk(1, 0, 2.5) // off it to the south and back on
        .walk(-1, 0, 2.5)
        .wait(130)
        .walk(0, 1, 2)  // east, beside the plank
        .walk(-1, 0, 4) // north, off the edge into the pit
        .wait(30)
        .walk(0, -1, 1.3) // west, between the ramp and the far platform's pillar
        .walk(-1, 0, 5)   // north past the ramp's foot
        .walk(0, -1, 2)   // west, to the foot
        .turn(90);        // south, up the ramp
    nlohmann::json script = r.script();
    script.push_back({{"frame", r.frame()}, {"joystick", {0, 1}}});
    script.push_back({{"frame", r.frame() + 40}, {"press", "/Canvas/JumpButton"}});
    script.push_back({{"frame", r.frame() + 60}, {"joystick", {0, 0}}});
    playFrames(3, r.frame() + 90, script);
    EXPECT_NEAR(object("/Level/Gaps/Turntable")["rotation"][1].get<float>(), 180.0f, 1.0f);
    EXPECT_EQ(fields("/Canvas/Tips/BGPanel/TextDetails", "Text")["text"].get<std::string>().find(
                  "You fell into the gap"),
              6u)
        << "after \"Tips: \"";
    const auto& player = object("/PlayerRoot/Player")["position"];
    EXPECT_GT(player[1].get<float>(), 10.5f) << "back on floor 2";
    EXPECT_LT(player[2].get<float>(), 7.0f);
}

// The building keeps what the earlier chapters did: started directly, chapter 4 finds floor 2's
// plank turned and its bridge out, and the storeroom on floor -1 open at both doors.
TEST_F(ChapterBot, ALaterChapterFindsTheGapsOfFloorTwoLaidAndTheStoreroomOpen) {
    play(4, 3.0, nlohmann::json::array());
    EXPECT_NEAR(object("/Level/Gaps/Turntable")["rotation"][1].get<float>(), 180.0f, 1.0f);
    EXPECT_NEAR(object("/Level/Gaps/SlideBridge")["position"][2].get<float>(), 18.5f, 1e-3);
    EXPECT_EQ(object("/Level/Doors/Door2")["active"], false);
    EXPECT_NEAR(height("/Level/Doors/StoreExit/Leaf"), -1.0f, 1e-3) << "the far door is up";
    EXPECT_FLOAT_EQ(completionAlpha(), 0.0f);
}

} // namespace
