// A phone sends the game to the background (the home button, a call) and brings it back: the game
// pauses and shows its pause panel on return, and its clock stands still meanwhile. (The sound card
// is tested in AudioDevice_test, the settings written before the app can be killed in
// background_kill.cmake.)

#include <fstream>

#include "support/LevelRun.h"

namespace {

class Background : public testsupport::LevelRun {};

TEST_F(Background, TheGamePausesAndShowsThePausePanelOnReturnAndItsClockStandsStill) {
    const auto away = dir_ / "away.json";
    nlohmann::json script = {
        {{"frame", 100}, {"app", "background"}},
        {{"frame", 101}, {"dump", away.string()}},
        {{"frame", 160}, {"app", "foreground"}},
    };
    playFrames(0, 200, script);
    std::ifstream in(away);
    const nlohmann::json whileAway = nlohmann::json::parse(in);

    EXPECT_FLOAT_EQ(fields("/Canvas/Pause/Panel", "CanvasGroup")["alpha"].get<float>(), 1.0f)
        << "the pause panel shows on return (faded in within the frames after)";
    EXPECT_TRUE(fields("/Canvas/Pause/Panel", "CanvasGroup")["interactable"].get<bool>());
    EXPECT_EQ(state_["frame"], 200);
    EXPECT_DOUBLE_EQ(state_["time"].get<double>(), whileAway["time"].get<double>())
        << "no game time passed in the background nor behind the pause panel";
    EXPECT_EQ(state_["objects"].size(), whileAway["objects"].size());
}

// The background and the return are part of a recorded session, and play back the same.
TEST_F(Background, ARecordedSessionKeepsItsTripsToTheBackground) {
    const auto session = dir_ / "session.json";
    app::RunOptions record;
    record.headless = true;
    record.scene = "MC_maps";
    record.frames = 130;
    record.prefsPath = (dir_ / "prefs.json").string();
    record.setPrefs = {{"chapter", 0}};
    record.scriptPath = (dir_ / "drive.json").string();
    record.recordPath = session.string();
    record.dumpStatePath = (dir_ / "recorded.json").string();
    std::ofstream(record.scriptPath)
        << R"([{"frame": 60, "joystick": [0, 1]}, {"frame": 80, "app": "background"},
                                           {"frame": 120, "app": "foreground"}])";
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::run(record), 0);
    app::RunOptions replay;
    replay.headless = true;
    replay.scriptPath = session.string();
    replay.prefsPath = (dir_ / "replay-prefs.json").string();
    replay.dumpStatePath = (dir_ / "replayed.json").string();
    ASSERT_EQ(app::run(replay), 0);
    testing::internal::GetCapturedStdout();

    std::ifstream recordedIn(record.dumpStatePath), replayedIn(replay.dumpStatePath), sessionIn(session);
    EXPECT_EQ(nlohmann::json::parse(replayedIn), nlohmann::json::parse(recordedIn));
    const std::string text((std::istreambuf_iterator<char>(sessionIn)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(R"({"app":"background","frame":80})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"({"app":"foreground","frame":120})"), std::string::npos) << text;
}

} // namespace
