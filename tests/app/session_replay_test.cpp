// A player's session recorded and played back: the replay ends in the state the recording did.
// The session is driven by a script through the recorder, which listens on the game's input, so
// what it writes is what reached the game (touches, keys, the joystick), not the driving script.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/ScriptActions.h"
#include "support/LevelRun.h"

namespace {

class SessionReplay : public testsupport::LevelRun {
protected:
    nlohmann::json readJson(const std::filesystem::path& p) {
        std::ifstream in(p);
        return nlohmann::json::parse(in);
    }
    // A run whose printed log the test does not need; its exit code.
    static int runQuietly(const app::RunOptions& options) {
        testing::internal::CaptureStdout();
        const int code = app::run(options);
        testing::internal::GetCapturedStdout();
        return code;
    }
};

TEST_F(SessionReplay, ARecordedChapterPlaysBackToTheSameState) {
    // Chapter 0: north and west to the key's stand, Take pressed, a look around by dragging, a walk
    // on the keyboard and the left hand's key.
    testsupport::Route route;
    route.walk(0, 1, 9.5).walk(-1, 0, 15).wait(40).press("/Canvas/MessageBox/Take", 40).turn(30).pitch(-10);
    nlohmann::json drive = route.script();
    const long f = route.frame();
    drive.push_back({{"frame", f}, {"key", {{"name", "S"}, {"down", true}}}});
    drive.push_back({{"frame", f + 30}, {"key", {{"name", "S"}, {"down", false}}}});
    drive.push_back({{"frame", f + 35}, {"key", "H"}});
    drive.push_back(
        {{"frame", f + 40}, {"touch", {{"id", 3}, {"phase", "down"}, {"pos", {1500.25, 600.5}}}}});
    drive.push_back({{"frame", f + 41}, {"touch", {{"id", 3}, {"phase", "move"}, {"pos", {1510.75, 590}}}}});
    drive.push_back({{"frame", f + 42}, {"touch", {{"id", 3}, {"phase", "up"}, {"pos", {1510.75, 590}}}}});
    std::ofstream(dir_ / "drive.json") << drive.dump();

    app::RunOptions record;
    record.headless = true;
    record.scene = "MC_maps";
    record.frames = f + 60;
    record.prefsPath = (dir_ / "prefs.json").string();
    record.setPrefs = {{"chapter", 0}};
    record.scriptPath = (dir_ / "drive.json").string();
    record.recordPath = (dir_ / "session.json").string();
    record.dumpStatePath = (dir_ / "recorded.json").string();
    ASSERT_EQ(runQuietly(record), 0);

    // The replay is given nothing but the recording: no scene, no settings file, no frame count.
    // It must keep the player's own settings file out of it.
    ::setenv("XDG_DATA_HOME", (dir_ / "home").c_str(), 1);
    app::RunOptions replay;
    replay.headless = true;
    replay.scriptPath = record.recordPath;
    replay.dumpStatePath = (dir_ / "replayed.json").string();
    ASSERT_EQ(runQuietly(replay), 0);
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "home"));

    const nlohmann::json recorded = readJson(dir_ / "recorded.json");
    const nlohmann::json replayed = readJson(dir_ / "replayed.json");
    EXPECT_EQ(replayed, recorded);
    EXPECT_EQ(replayed["frame"], f + 60);
    // The session did what a player would see: the key is taken, the player walked and turned.
    EXPECT_EQ(objectIn(recorded, "/Market/KeyStand/Item")["active"], false);
    EXPECT_GT(std::abs(objectIn(recorded, "/PlayerRoot/Player")["position"][0].get<float>()), 5.0f);

    std::set<std::string> kinds;
    for (const auto& action : readJson(record.recordPath))
        for (const auto& [key, value] : action.items())
            if (key != "frame") kinds.insert(key);
    EXPECT_EQ(kinds, (std::set<std::string>{"session", "frameTime", "joystick", "touch", "key", "end"}));
}

// A phone's cut-out is part of where the session began: the replay lays the screen out around it
// again without being told, so the controls are where the player's fingers found them.
TEST_F(SessionReplay, ASessionOnAScreenWithACutOutReplaysWithIt) {
    std::ofstream(dir_ / "drive.json") << nlohmann::json::array({{{"frame", 20}, {"joystick", {0, 1}}},
                                                                 {{"frame", 50}, {"joystick", nullptr}}})
                                              .dump();
    app::RunOptions record;
    record.headless = true;
    record.scene = "MC_maps";
    record.frames = 60;
    record.insets = glm::ivec4(100, 0, 0, 0);
    record.prefsPath = (dir_ / "prefs.json").string();
    record.scriptPath = (dir_ / "drive.json").string();
    record.recordPath = (dir_ / "session.json").string();
    record.dumpStatePath = (dir_ / "recorded.json").string();
    ASSERT_EQ(runQuietly(record), 0);
    EXPECT_EQ(readJson(record.recordPath)[0]["session"]["insets"], nlohmann::json({100, 0, 0, 0}));

    app::RunOptions replay;
    replay.headless = true;
    replay.scriptPath = record.recordPath;
    replay.dumpStatePath = (dir_ / "replayed.json").string();
    ASSERT_EQ(runQuietly(replay), 0);
    const nlohmann::json recorded = readJson(dir_ / "recorded.json");
    EXPECT_EQ(readJson(dir_ / "replayed.json"), recorded);
    EXPECT_FLOAT_EQ(objectIn(recorded, "/Canvas/Joystick")["position"][0].get<float>(), 360.0f)
        << "the joystick stands 100 pixels in from the cut-out";
}

struct BadAction {
    const char* name;
    nlohmann::json action;
    std::string mentions;
};

class SessionActions : public ::testing::TestWithParam<BadAction> {};

TEST_P(SessionActions, AreCheckedBeforeTheRun) {
    app::Script script;
    const std::string e = script.parse(nlohmann::json::array({GetParam().action}));
    EXPECT_NE(e.find(GetParam().mentions), std::string::npos) << e;
}

const nlohmann::json goodSession = {{"scene", "MC_maps"},
                                    {"seed", 1},
                                    {"screen", {1920, 1080}},
                                    {"mouseAsTouch", false},
                                    {"settings", {{"chapter", 0}}}};

// The good session with one of its parts replaced, as a hand-edited recording has it.
nlohmann::json sessionWith(const char* part, nlohmann::json value) {
    nlohmann::json session = goodSession;
    session[part] = std::move(value);
    return {{"frame", 1}, {"session", session}};
}

INSTANTIATE_TEST_SUITE_P(
    Table, SessionActions,
    ::testing::Values(
        BadAction{"SessionLate", {{"frame", 2}, {"session", goodSession}}, "begins at frame 1"},
        BadAction{"SessionWithoutScene",
                  {{"frame", 1}, {"session", {{"seed", 1}, {"screen", {1920, 1080}}}}},
                  "\"scene\""},
        BadAction{"SessionSettingOfAList",
                  {{"frame", 1},
                   {"session",
                    {{"scene", "MC_maps"},
                     {"seed", 1},
                     {"screen", {1920, 1080}},
                     {"mouseAsTouch", false},
                     {"settings", {{"chapter", {1, 2}}}}}}},
                  "\"chapter\" is not a number"},
        // Stored values are held to what the settings file holds, not cut down to it.
        BadAction{"SessionSettingBeyond32Bits",
                  sessionWith("settings", {{"TotalPassChapter", 4294967298ull}}),
                  "\"TotalPassChapter\" is 4294967298, out of the range of a whole-number setting"},
        BadAction{"SessionSettingBelow32Bits", sessionWith("settings", {{"chapter", -2147483649ll}}),
                  "\"chapter\" is -2147483649, out of the range"},
        BadAction{"SessionSettingBeyondAFloat", sessionWith("settings", {{"volume", 1e39}}),
                  "\"volume\" is 1e+39, out of the range of a number setting"},
        BadAction{"SessionSettingWithAnEmptyKey", sessionWith("settings", {{"", 1}}), "the key is empty"},
        BadAction{"SessionScreenPastTheCeiling", sessionWith("screen", {16384, 16384}),
                  "session: \"screen\": the screen is from 16 to 8192 pixels a side"},
        BadAction{"NoFrameTime", {{"frame", 1}, {"frameTime", 0}}, "more than 0"},
        BadAction{"LongFrameTime", {{"frame", 1}, {"frameTime", 2.5}}, "at most 1"},
        BadAction{"TinyScreen", {{"frame", 1}, {"screen", {8, 8}}}, "from 16 to 8192 pixels a side"},
        BadAction{"SessionInsetsOfThree", sessionWith("insets", {100, 0, 0}), "session: \"insets\""},
        BadAction{"NegativeInsets", {{"frame", 1}, {"insets", {-1, 0, 0, 0}}}, "from 0 to 4096"},
        BadAction{"EndFalse", {{"frame", 1}, {"end", false}}, "takes true"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
