// The creature of chapter 4 in the shipped play level, met the way a player meets it: headless,
// with only the player's own inputs.
#include <algorithm>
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

TEST_F(HuntChapter, APlayerWhoStandsStillIsCaughtAndShownTheFailurePanel) {
    std::string out = play(20.0, "[]");
    EXPECT_NE(out.find("Mission Failed"), std::string::npos);
    EXPECT_FLOAT_EQ(panelAlpha("LevelFailed"), 1.0f);
    EXPECT_FLOAT_EQ(panelAlpha("LevelComplete"), 0.0f);
    EXPECT_EQ(fields(kCreature, "brumvel_body_controller")["isChasing"], false);
}

// After the first sight of the creature the player faces it (yaw 60); from there: down the west
// lane onto the niche's switch, a wait while its door rises, then over the trap to the back of
// the niche. The creature follows the player in and steps on the trap.
TEST_F(HuntChapter, APlayerWhoRunsOverTheTrapIntoTheNicheLuresTheCreatureToItsDeathAndWins) {
    std::string out = finish(16.0, R"([
      {"frame": 150, "joystick": [0.903, -0.43]},
      {"frame": 286, "joystick": null},
      {"frame": 330, "joystick": [0.94, -0.34]},
      {"frame": 371, "joystick": null}
    ])");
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
TEST_F(HuntChapter, OnFloorMinusTwoTheAlarmBuysTimeForTheTurntableAndTheBridgeToTheExit) {
    // The ride down starts facing the spawn's way; two drags turn the view toward the car's exit.
    std::string out = finish(18.0, R"([
      {"frame": 150, "drag": {"from": [1850, 540], "to": [1062, 540], "frames": 31}},
      {"frame": 190, "drag": {"from": [1850, 540], "to": [1062, 540], "frames": 31}},
      {"frame": 260, "joystick": [0.464, -0.886]},
      {"frame": 285, "joystick": null},
      {"frame": 430, "joystick": [0.971, 0.242]},
      {"frame": 458, "joystick": null},
      {"frame": 459, "joystick": [-0.854, 0.521]},
      {"frame": 516, "joystick": null},
      {"frame": 517, "joystick": [0.854, -0.521]},
      {"frame": 574, "joystick": null},
      {"frame": 705, "joystick": [0.708, 0.706]},
      {"frame": 730, "joystick": null},
      {"frame": 731, "joystick": [0.854, -0.521]},
      {"frame": 761, "joystick": null},
      {"frame": 762, "joystick": [0.828, 0.561]},
      {"frame": 777, "joystick": null},
      {"frame": 878, "joystick": [0.572, -0.821]},
      {"frame": 911, "joystick": null},
      {"frame": 912, "joystick": [0.854, -0.521]},
      {"frame": 942, "joystick": null}
    ])",
                             6, "cannot be reached");
    EXPECT_EQ(out.find("Mission Failed"), std::string::npos) << out;
    EXPECT_FLOAT_EQ(panelAlpha("LevelComplete"), 1.0f);
    EXPECT_NEAR(object("/Chapters/Chapter6/Depths/Turntable")["rotation"][1].get<float>(), 180.0f, 2.0f);
    EXPECT_NEAR(object("/Chapters/Chapter6/Depths/SlideBridge")["position"][2].get<float>(), -18.5f, 1e-3);
    EXPECT_LT(object("/PlayerRoot/Player")["position"][2].get<float>(), -20.0f);
}

// Chapter 5 on floor -2, after the ride down (facing east): onto the pad by the gate, which raises
// the gate and the den's door and wakes the creature (a new player is turned to watch it come
// out); then back to the north, over the walkway and its hatch onto the pad on the far ledge
// that sets the hatch. The creature follows over the hatch and falls into the pit.
TEST_F(HuntChapter, OnFloorMinusTwoTheCreatureFollowsThePlayerOverTheSetHatchIntoThePit) {
    testsupport::Route r(180);
    r.walk(0, 1, 5.2)
        .walk(-1, 0, 4.4) // onto the pad by the gate
        .wait(160)        // the creature comes out of its den
        .turn(-138)       // back to the north, the open gate ahead
        .walk(1, 0, 2.25)
        .walk(0, 1, 13.9) // through the gate, over the walkway and the hatch onto the ledge's pad
        .wait(300);       // on the pad at the ledge's front, where the creature comes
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

// Chapter 5: a player who wakes the creature and stays on the pad is caught. Retry starts the
// chapter again: the ride down, the creature asleep in its shut den.
TEST_F(HuntChapter, OnFloorMinusTwoAPlayerWhoWakesTheCreatureAndStaysIsCaughtAndRetries) {
    testsupport::Route r(180);
    r.walk(0, 1, 5.2).walk(-1, 0, 4.4).wait(540);
    std::string out = play(r.seconds(), r.script().dump(), 5);
    EXPECT_NE(out.find("Mission Failed"), std::string::npos);
    EXPECT_FLOAT_EQ(panelAlpha("LevelFailed"), 1.0f);
    EXPECT_FLOAT_EQ(panelAlpha("LevelComplete"), 0.0f);

    r.press("/Canvas/LevelFailed/Retry", 120);
    play(r.seconds(), r.script().dump(), 5);
    EXPECT_EQ(fields("/GameManager", "GameManager")["index"], 5);
    EXPECT_FLOAT_EQ(panelAlpha("LevelFailed"), 0.0f);
    EXPECT_EQ(object("/Chapters/Chapter5/Pit/Brumvel")["activeSelf"], false);
    EXPECT_NEAR(object("/Chapters/Chapter5/Pit/DenDoor")["position"][1].get<float>(), -11.7f, 1e-3);
    EXPECT_EQ(state_["settings"]["chapter"], 5);
}

// Chapter 6: a player who steps off the car and waits there is caught by the creature it woke.
TEST_F(HuntChapter, OnFloorMinusTwoAPlayerWhoWaitsByTheCarIsCaught) {
    testsupport::Route r(300);
    r.walk(0, 1, 4).wait(600);
    std::string out = play(r.seconds(), r.script().dump(), 6);
    EXPECT_NE(out.find("Mission Failed"), std::string::npos);
    EXPECT_FLOAT_EQ(panelAlpha("LevelFailed"), 1.0f);
    EXPECT_FLOAT_EQ(panelAlpha("LevelComplete"), 0.0f);
}

} // namespace
