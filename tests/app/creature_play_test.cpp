// The creature of chapter 4 in the shipped play level, met the way a player meets it: headless,
// with only the player's own inputs.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <map>
#include <sstream>

#include "support/LevelRun.h"
#include "support/Route.h"

namespace {

class HuntChapter : public testsupport::LevelRun {
protected:
    // Plays a chapter for the given time with the given inputs; returns the game's log. Warnings
    // are allowed only when they contain `allowedWarning`.
    std::string play(double seconds, const std::string& script, int chapter = 4,
                     const std::string& allowedWarning = "") {
        std::string out = LevelRun::play(chapter, seconds, nlohmann::json::parse(script));
        expectOnlyWarnings(allowedWarning);
        return out;
    }
    // The same for a winning run, which ends with the completion panel: then Continue is pressed
    // and checked (finishChapter).
    std::string finish(double seconds, const std::string& script, int chapter = 4,
                       const std::string& allowedWarning = "") {
        std::string out = finishChapter(chapter, nlohmann::json::parse(script), framesIn(seconds));
        expectOnlyWarnings(allowedWarning);
        return out;
    }
    void expectOnlyWarnings(const std::string& allowedWarning) {
        std::istringstream err(errors_);
        for (std::string line; std::getline(err, line);)
            EXPECT_TRUE(!allowedWarning.empty() && line.find(allowedWarning) != std::string::npos) << line;
    }
    float panelAlpha(const std::string& panel) {
        return fields("/Canvas/" + panel, "CanvasGroup")["alpha"].get<float>();
    }
};

const char* kCreature = "/Chapters/Chapter4/Hunt/Brumvel";

using testsupport::Pace;
using testsupport::Route;

// The winning bots play at a bot's pace and at a new player's, who reads first and takes a second
// before each look and each press.
using HuntAtPace = testsupport::AtPace<HuntChapter>;

INSTANTIATE_TEST_SUITE_P(Paces, HuntAtPace, testsupport::bothPaces(), testsupport::PaceName());

TEST_F(HuntChapter, APlayerWhoStandsStillIsCaughtAndShownTheFailurePanel) {
    std::string out = play(30.0, "[]");
    EXPECT_NE(out.find("Mission Failed"), std::string::npos);
    EXPECT_FLOAT_EQ(panelAlpha("LevelFailed"), 1.0f);
    EXPECT_FLOAT_EQ(panelAlpha("LevelComplete"), 0.0f);
    EXPECT_EQ(fields(kCreature, "brumvel_body_controller")["isChasing"], false);
}

// After the first sight of the creature the player faces it (yaw 60); from there: down the west
// lane onto the niche's switch, a wait while its door rises, then over the trap to the back of
// the niche. The creature sets off once its grace is over, follows the player in and steps on
// the trap.
TEST_P(HuntAtPace, APlayerWhoRunsOverTheTrapIntoTheNicheLuresTheCreatureToItsDeathAndWins) {
    Route r(150, GetParam());
    r.walk(0.903, -0.43, 136 / 6.0).wait(36).walk(0.94, -0.34, 41 / 6.0).wait(1100);
    std::string out = finishChapter(4, r);
    expectOnlyWarnings("");
    EXPECT_EQ(out.find("Mission Failed"), std::string::npos) << out;
    EXPECT_FLOAT_EQ(panelAlpha("LevelComplete"), 1.0f);
    EXPECT_FLOAT_EQ(panelAlpha("LevelFailed"), 0.0f);
    EXPECT_EQ(fields(kCreature, "brumvel_body_controller")["isDead"], true);
    // It lies on the trap; the spikes have stabbed and sunk back; the plate's splinters are swept away.
    auto& creature = object(kCreature);
    EXPECT_NEAR(creature["position"][0].get<float>(), 13.0f, 1e-3);
    EXPECT_NEAR(creature["position"][2].get<float>(), -16.9f, 1e-3);
    EXPECT_NEAR(object("/Chapters/Chapter4/Hunt/Trap/Spikes")["position"][1].get<float>(), -1.2f, 1e-3);
    for (auto& o : state_["objects"])
        EXPECT_NE(o["path"], "/Chapters/Chapter4/Hunt/Trap/Splinters");
    // The look-toward state stored that the creature has been seen on this device.
    EXPECT_EQ(state_["settings"]["brumvelSeen"], 1);
}

// Chapter 0's crumbling path lies in the east lane, its raised tiles in the line of sight from the
// lane to the niche's pad: the hunt switches it off, and the story chapters on the ground floor
// keep it.
TEST_F(HuntChapter, OnlyTheHuntClearsTheCrumblingPathFromTheLaneToTheNichesPad) {
    const std::map<int, bool> pathShown = {{0, true}, {1, true}, {4, false}};
    for (const auto& [chapter, shown] : pathShown) {
        LevelRun::play(chapter, 0.5, nlohmann::json::array());
        EXPECT_EQ(object("/Chapters/Chapter0/Finds/CrumblingPath")["active"], shown) << "chapter " << chapter;
        EXPECT_EQ(object("/Chapters/Chapter0/Finds")["active"], true) << "chapter " << chapter;
    }
}

// Chapter 6 on floor -2: off the car (the creature wakes and is watched), onto the turntable's pad,
// over to the alarm pad that sends the creature back to its corner, back onto the turntable's pad
// for the second quarter turn, across the turntable, onto the bridge's pad, over the bridge to the
// exit. Once the player is off its floor the creature can only stand at the edge, and says so.
TEST_P(HuntAtPace, OnFloorMinusTwoTheAlarmBuysTimeForTheTurntableAndTheBridgeToTheExit) {
    // The ride down starts facing the spawn's way; the look turns toward the car's exit.
    auto frames = [](int n) { return n / 6.0; };
    Route r(150, GetParam());
    r.turn(-156)
        .wait(38)
        .walk(0.489, -0.873, frames(25)) // off the car: the creature wakes
        .wait(141)
        .walk(0.964, 0.269, frames(28))  // onto the turntable's pad
        .walk(-0.868, 0.497, frames(57)) // over to the alarm pad
        .walk(0.868, -0.497, frames(57)) // back to the turntable's pad
        .wait(127)
        .walk(0.688, 0.725, frames(25))
        .walk(0.868, -0.497, frames(30))
        .walk(0.812, 0.584, frames(15)) // over the turntable onto the bridge's pad
        .wait(97)
        .walk(0.595, -0.805, frames(33))
        .walk(0.868, -0.497, frames(30)) // over the bridge to the exit
        .wait(60);
    std::string out = finishChapter(6, r);
    expectOnlyWarnings("cannot be reached");
    EXPECT_EQ(out.find("Mission Failed"), std::string::npos) << out;
    EXPECT_FLOAT_EQ(panelAlpha("LevelComplete"), 1.0f);
    EXPECT_NEAR(object("/Chapters/Chapter6/Depths/Turntable")["rotation"][1].get<float>(), 180.0f, 2.0f);
    EXPECT_NEAR(object("/Chapters/Chapter6/Depths/SlideBridge")["position"][2].get<float>(), -18.5f, 1e-3);
    EXPECT_LT(object("/PlayerRoot/Player")["position"][2].get<float>(), -20.0f);
    // The strip off the car wakes the creature once: crossing it again, on the way to the pads,
    // does not show its tip over the creature's own.
    EXPECT_EQ(object("/Chapters/Chapter6/Depths/WakeZone")["activeSelf"], false);
}

// Chapter 5 on floor -2, after the ride down (facing east): onto the pad by the gate, which raises
// the gate and the den's door and wakes the creature (a new player is turned to watch it come
// out); then back to the north, over the walkway and its hatch onto the pad on the far ledge
// that sets the hatch. The creature follows over the hatch and falls into the pit.
TEST_P(HuntAtPace, OnFloorMinusTwoTheCreatureFollowsThePlayerOverTheSetHatchIntoThePit) {
    Route r(180, GetParam());
    r.walk(0, 1, 5.2)
        .walk(-1, 0, 4.4) // onto the pad by the gate
        .wait(160)        // the creature comes out of its den
        .turn(-138)       // back to the north, the open gate ahead
        .walk(1, 0, 2.25)
        .walk(0, 1, 13.9) // through the gate, over the walkway and the hatch onto the ledge's pad
        .wait(720);       // on the pad at the ledge's front, where the creature comes once it sets off
    std::string out = finishChapter(5, r);
    expectOnlyWarnings("");
    EXPECT_EQ(out.find("Mission Failed"), std::string::npos) << out;
    EXPECT_FLOAT_EQ(panelAlpha("LevelFailed"), 0.0f);
    // The creature lies in the pit on the fallen hatch.
    const std::string pit = "/Chapters/Chapter5/Pit";
    EXPECT_EQ(fields(pit + "/Brumvel", "brumvel_body_controller")["isDead"], true);
    EXPECT_NEAR(object(pit + "/Brumvel")["position"][1].get<float>(), -16.5f, 1e-3);
    EXPECT_NEAR(object(pit + "/Hatch")["position"][1].get<float>(), -16.75f, 1e-3);
    EXPECT_GT(object("/PlayerRoot/Player")["position"][2].get<float>(), 17.0f) << "on the ledge";
    // The player, turned toward it as it dies, sees it lying in the pit: the line from the eye to
    // its body passes through none of the blocks about the hatch (the ledge, the walkway, rails).
    auto vec = [](const nlohmann::json& v) {
        return glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    };
    const glm::vec3 eye = vec(object("/PlayerRoot/Player/ViewPivot/MainCamera")["position"]);
    const glm::vec3 body = vec(object(pit + "/Brumvel")["position"]) + glm::vec3(0, 0.95f, 0);
    for (const char* block :
         {"Ledge", "WalkNorth", "WalkSouth", "RailWalkW", "RailWalkE", "RailLedgeW", "RailLedgeE"}) {
        const glm::vec3 centre = vec(object(pit + "/" + block)["position"]);
        const glm::vec3 half = vec(object(pit + "/" + block)["scale"]) * 0.5f;
        float enter = 0, leave = 1;
        for (int a = 0; a < 3; ++a) {
            const float d = body[a] - eye[a];
            float t0 = (centre[a] - half[a] - eye[a]) / d, t1 = (centre[a] + half[a] - eye[a]) / d;
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        EXPECT_GE(enter, leave) << block << " hides the creature's body";
    }
}

// Chapter 5: a player who wakes the creature and stays on the pad is caught. Retry starts at the
// gate's checkpoint: by the open gate, facing through it over the walkway, the den open and the
// creature awake in it, the goal line up.
TEST_F(HuntChapter, OnFloorMinusTwoAPlayerWhoWakesTheCreatureAndStaysIsCaughtAndRetriesAtTheGate) {
    Route r(180);
    r.walk(0, 1, 5.2).walk(-1, 0, 4.4).wait(960);
    std::string out = play(r.seconds(), r.script().dump(), 5);
    EXPECT_NE(out.find("Mission Failed"), std::string::npos);
    EXPECT_FLOAT_EQ(panelAlpha("LevelFailed"), 1.0f);
    EXPECT_FLOAT_EQ(panelAlpha("LevelComplete"), 0.0f);
    EXPECT_EQ(state_["settings"]["ch5_gate"], 1);

    // The interstitial that Retry shows holds the game's clock for a while.
    r.press("/Canvas/LevelFailed/Retry", 360);
    play(r.seconds(), r.script().dump(), 5);
    EXPECT_EQ(fields("/GameManager", "GameManager")["index"], 5);
    EXPECT_FLOAT_EQ(panelAlpha("LevelFailed"), 0.0f);
    const auto& player = object("/PlayerRoot/Player");
    EXPECT_NEAR(player["position"][0].get<float>(), 31.5f, 0.05f);
    EXPECT_NEAR(player["position"][2].get<float>(), 4.5f, 0.05f);
    EXPECT_LT(player["position"][1].get<float>(), -11.0f) << "on floor -2";
    EXPECT_NEAR(std::remainder(player["rotation"][1].get<float>(), 360.0f), 0.0f, 0.5f)
        << "facing north through the gate";
    EXPECT_GT(object("/Chapters/Chapter5/Pit/DenDoor")["position"][1].get<float>(), -10.0f)
        << "the den is open";
    EXPECT_GT(object("/Chapters/Chapter5/Pit/Gate")["position"][1].get<float>(), -10.0f)
        << "the gate is open";
    EXPECT_EQ(object("/Chapters/Chapter5/Pit/Brumvel")["activeSelf"], true);
    EXPECT_EQ(fields("/Canvas/TopTips/BGPanel/TextDetails", "Text")["text"].get<std::string>().rfind(
                  "Floor -2: lure the creature into the pit", 0),
              0u);
    EXPECT_EQ(state_["settings"]["chapter"], 5);
    EXPECT_FALSE(state_["settings"].contains("retryChapter"));
}

// A chapter started any other way than by Retry (the menu, Continue) starts from its beginning
// and forgets its checkpoints.
TEST_F(HuntChapter, AChapterNotRetriedStartsAtItsSpawnAndClearsItsCheckpoints) {
    LevelRun::play(5, 1.0, nlohmann::json::array(), {{"ch5_gate", 1}, {"ch5_ledge", 1}, {"retryChapter", 4}});
    EXPECT_NEAR(object("/PlayerRoot/Player")["position"][0].get<float>(), 23.0f, 0.05f);
    EXPECT_EQ(state_["settings"]["ch5_gate"], 0);
    EXPECT_EQ(state_["settings"]["ch5_ledge"], 0);
    EXPECT_EQ(object("/Chapters/Chapter5/Pit/Brumvel")["activeSelf"], false);
}

// Chapter 6: the depths under the turntable have no way back up. A player who walks off the edge
// there (here south from the car's checkpoint, over the yellow pad, past the edge's rail and
// beside the turntable's plank) is put back at the last checkpoint, by the yellow pad, standing,
// and told so; the creature, which stands just there, is first sent back to its corner, as the red
// pad does, so the player does not land in its arms.
TEST_F(HuntChapter, OnFloorMinusTwoAFallIntoTheDepthsPutsThePlayerBackAtTheLastCheckpoint) {
    const std::string creature = "/Chapters/Chapter6/Depths/Brumvel";
    const nlohmann::json script = {{{"frame", 60},
                                    {"call", creature},
                                    {"type", "brumvel_body_controller"},
                                    {"method", "SetSpecificPosition2"},
                                    {"arg", "/Chapters/Chapter6/Checkpoints/FirstTurn"}},
                                   {{"frame", 150}, {"joystick", {-0.124, 0.992}}},
                                   {{"frame", 222}, {"joystick", nullptr}}};
    std::string out =
        LevelRun::play(6, 6.0, script, {{"ch6_floor", 1}, {"retryChapter", 6}, {"brumvelSeen", 1}});
    EXPECT_EQ(state_["settings"]["ch6_turn"], 1) << "the yellow pad on the way";
    const auto& player = object("/PlayerRoot/Player");
    EXPECT_NEAR(player["position"][0].get<float>(), 29.2f, 0.05f);
    EXPECT_NEAR(player["position"][2].get<float>(), -3.2f, 0.05f);
    EXPECT_GT(player["position"][1].get<float>(), -13.0f) << "back on floor -2";
    EXPECT_NE(fields("/Canvas/Tips/BGPanel/TextDetails", "Text")["text"].get<std::string>().find(
                  "You fell into the depths"),
              std::string::npos);
    EXPECT_EQ(out.find("Mission Failed"), std::string::npos) << out;
    EXPECT_FLOAT_EQ(panelAlpha("LevelFailed"), 0.0f);
    EXPECT_GT(object(creature)["position"][2].get<float>(), 0.0f)
        << "in the room's north half, toward its corner";
}

// Chapter 6 resumed at its last checkpoint, the exit platform's pad: the player stands on the
// platform facing the bridge, the turntable lies over the gap (its two quarter turns replayed as
// one quarter and one half turn at once) and the bridge is out.
TEST_F(HuntChapter, OnFloorMinusTwoRetriedAfterTheBridgesPadItResumesOnTheExitPlatform) {
    LevelRun::play(
        6, 5.0, nlohmann::json::array(),
        {{"ch6_floor", 1}, {"ch6_turn", 1}, {"ch6_platform", 1}, {"retryChapter", 6}, {"brumvelSeen", 1}});
    const auto& player = object("/PlayerRoot/Player");
    EXPECT_NEAR(player["position"][0].get<float>(), 31.6f, 0.05f);
    EXPECT_NEAR(player["position"][2].get<float>(), -15.2f, 0.05f);
    EXPECT_NEAR(player["rotation"][1].get<float>(), 180.0f, 0.5f);
    EXPECT_NEAR(object("/Chapters/Chapter6/Depths/Turntable")["rotation"][1].get<float>(), 180.0f, 0.5f);
    EXPECT_NEAR(object("/Chapters/Chapter6/Depths/SlideBridge")["position"][2].get<float>(), -18.5f, 1e-3);
}

// Chapter 6: a player who steps off the car and waits there is caught by the creature it woke.
// Retry starts on floor -2 by the car, facing the pads, the creature awake in its corner.
TEST_F(HuntChapter, OnFloorMinusTwoAPlayerWhoWaitsByTheCarIsCaughtAndRetriesOffTheCar) {
    Route r(300);
    r.walk(0, 1, 4).wait(1000);
    std::string out = play(r.seconds(), r.script().dump(), 6);
    EXPECT_NE(out.find("Mission Failed"), std::string::npos);
    EXPECT_FLOAT_EQ(panelAlpha("LevelFailed"), 1.0f);
    EXPECT_FLOAT_EQ(panelAlpha("LevelComplete"), 0.0f);

    r.press("/Canvas/LevelFailed/Retry", 360);
    play(r.seconds(), r.script().dump(), 6);
    EXPECT_FLOAT_EQ(panelAlpha("LevelFailed"), 0.0f);
    const auto& player = object("/PlayerRoot/Player");
    EXPECT_NEAR(player["position"][0].get<float>(), 27.5f, 0.05f);
    EXPECT_NEAR(player["position"][2].get<float>(), -0.5f, 0.05f);
    EXPECT_LT(player["position"][1].get<float>(), -11.0f) << "on floor -2";
    EXPECT_NEAR(player["rotation"][1].get<float>(), 180.0f, 0.5f) << "facing the pads";
    EXPECT_EQ(object("/Chapters/Chapter6/Depths/Brumvel")["activeSelf"], true);
}

} // namespace
