// The shipped level played on a game controller alone, headless: the script's pad actions reach
// the game as a real pad's events do (the path through SDL's own controller events is held in
// tests/platform/input), and go through the same gates as the on-screen controls.
#include <filesystem>
#include <fstream>

#include "support/ChapterRoutes.h"
#include "support/LevelRun.h"

namespace {

using testsupport::Pace;
using testsupport::Route;

class GamepadPlay : public testsupport::LevelRun {};

TEST_F(GamepadPlay, ChapterOneIsFinishedWithThePadAlone) {
    const Route r = testsupport::chapterOneRoute(Pace::Brisk, true);
    for (const auto& action : r.script())
        ASSERT_TRUE(action.contains("pad")) << action.dump();
    const std::string log = finishChapter(1, r);
    EXPECT_NE(log.find("Right Hand is Hitted To Task"), std::string::npos) << log;
    for (const char* task : {"RedBarRightHandle", "ShelfKeyLeftHandle"})
        EXPECT_EQ(fields(std::string("/Guidance/Guide1/GripCourse/") + task, "TaskKey")["isDone"], true)
            << task;
    EXPECT_EQ(fields("/Yard/Gate", "OpenDoor_M")["isActionComplete"], true);
}

// Chapter 0 takes the message box's offers with A, and the blue hand stays locked for the pad as for
// the screen until the market gives it.
TEST_F(GamepadPlay, ChapterZeroTheBlueHandIsLockedForThePadUntilTheMarketGivesIt) {
    Route r(5);
    r.onPad().press("/Canvas/LeftHandButton", 30);
    const long early = r.frame();
    nlohmann::json script = r.script();
    script.push_back({{"frame", early}, {"dump", (dir_ / "locked.json").string()}});
    const Route whole = testsupport::chapterZeroRoute(Pace::Brisk, true);
    for (auto action : whole.script()) {
        action["frame"] = action["frame"].get<long>() + early;
        script.push_back(action);
    }
    finishChapter(0, script, early + whole.frame());
    std::ifstream in(dir_ / "locked.json");
    const nlohmann::json locked = nlohmann::json::parse(in);
    EXPECT_EQ(objectIn(locked, "/PlayerRoot/Player/ViewPivot/MainCamera/LeftArm")["active"], false);
    EXPECT_EQ(fieldsIn(locked, "/PlayerRoot/Player", "PlayerShootController")["Left"]["DebugLine"], false);
    EXPECT_EQ(object("/Market/KeyStand/Item")["active"], false);
    EXPECT_EQ(fields("/Market/Poles", "TaskManager")["AllComplete"], true);
}

// The thumbs' controls fade out once the pad is used and come back at the first touch, which still
// does its work (a touch on the Jump button jumps).
TEST_F(GamepadPlay, TheOnScreenControlsMakeWayForThePadAndComeBackAtATouch) {
    const auto faded = dir_ / "faded.json";
    nlohmann::json script = {
        {{"frame", 10}, {"pad", {{"left", {0, 1}}}}},
        {{"frame", 40}, {"pad", {{"left", {0, 0}}}}},
        {{"frame", 60}, {"dump", faded.string()}},
        {{"frame", 61}, {"press", "/Canvas/JumpButton"}},
    };
    playFrames(0, 90, script);
    std::ifstream in(faded);
    const nlohmann::json atFade = nlohmann::json::parse(in);
    for (const char* control : {"/Canvas/Joystick", "/Canvas/JumpButton", "/Canvas/LeftHandButton"}) {
        EXPECT_FLOAT_EQ(fieldsIn(atFade, control, "CanvasGroup")["alpha"].get<float>(), 0.0f) << control;
        EXPECT_FLOAT_EQ(fields(control, "CanvasGroup")["alpha"].get<float>(), 1.0f) << control;
    }
    EXPECT_EQ(fields("/PlayerRoot/Player", "PlayerMotor")["m_InJump"], true);
}

// A pad session recorded replays to the same state, and the recording holds the pad's events.
TEST_F(GamepadPlay, ARecordedPadSessionPlaysBackToTheSameState) {
    Route r(5);
    r.onPad()
        .walk(0, 1, 9.5)
        .walk(-1, 0, 15)
        .wait(40)
        .press("/Canvas/MessageBox/Take", 40)
        .turn(40)
        .pitch(-10);
    nlohmann::json drive = r.script();
    drive.push_back({{"frame", r.frame()}, {"pad", {{"left", {0.5, -0.7}}, {"button", "b"}}}});
    std::ofstream(dir_ / "drive.json") << drive.dump();
    const long frames = r.frame() + 40;

    app::RunOptions record;
    record.headless = true;
    record.scene = "MC_maps";
    record.frames = frames;
    record.prefsPath = (dir_ / "prefs.json").string();
    record.setPrefs = {{"chapter", 0}};
    record.scriptPath = (dir_ / "drive.json").string();
    record.recordPath = (dir_ / "session.json").string();
    record.dumpStatePath = (dir_ / "recorded.json").string();
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::run(record), 0);
    testing::internal::GetCapturedStdout();

    app::RunOptions replay;
    replay.headless = true;
    replay.prefsPath = (dir_ / "replay-prefs.json").string();
    replay.scriptPath = record.recordPath;
    replay.dumpStatePath = (dir_ / "replayed.json").string();
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::run(replay), 0);
    testing::internal::GetCapturedStdout();

    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        return nlohmann::json::parse(in);
    };
    const nlohmann::json recorded = read(dir_ / "recorded.json");
    EXPECT_EQ(read(dir_ / "replayed.json"), recorded);
    EXPECT_EQ(objectIn(recorded, "/Market/KeyStand/Item")["active"], false); // A took the key
    bool padHeard = false;
    for (const auto& action : read(record.recordPath))
        padHeard = padHeard || action.contains("pad");
    EXPECT_TRUE(padHeard);
}

} // namespace
