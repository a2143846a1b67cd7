#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <link.h>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "app/ScriptActions.h"
#include "platform/render/Display.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"

namespace {

struct Counter : engine::Component {
    GRIP_COMPONENT(Counter)
    int count = 0;
    bool armed = false;
    void Add() { ++count; }
    void onUpdate() override {
        if (armed) log().info("armed at " + std::to_string(count));
        armed = false;
    }
};

} // namespace

GRIP_REGISTER(Counter) {
    b.field("count", &Counter::count);
    b.field("armed", &Counter::armed);
    b.op("Add", &Counter::Add);
}

namespace {

struct ArgCase {
    std::vector<std::string> args;
    std::string mentions; // empty: parses
};

class Arguments : public ::testing::TestWithParam<ArgCase> {};

TEST_P(Arguments, BadOnesGiveOneLineNamingTheArgument) {
    auto r = app::parseCommandLine(GetParam().args);
    if (GetParam().mentions.empty()) {
        EXPECT_EQ(r.error, "");
    } else {
        EXPECT_NE(r.error.find(GetParam().mentions), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Arguments,
    ::testing::Values(ArgCase{{"--headless", "--frames", "10", "--seed", "3", "--set-pref", "chapter=2"}, ""},
                      ArgCase{{"--frames", "ten"}, "--frames"}, ArgCase{{"--frames", "-1"}, "--frames"},
                      ArgCase{{"--seconds"}, "--seconds"}, ArgCase{{"--set-pref", "chapter"}, "--set-pref"},
                      ArgCase{{"--set-pref", "chapter=x"}, "--set-pref"}, ArgCase{{"--bogus"}, "--bogus"},
                      ArgCase{{"--frames", "2", "--seconds", "1"}, "together"},
                      ArgCase{{"--scene"}, "--scene"}));

class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("gripline-runner-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) {
        auto p = (dir_ / name).string();
        std::ofstream(p) << text;
        return p;
    }
    nlohmann::json readJson(const std::string& name) {
        std::ifstream in(dir_ / name);
        return nlohmann::json::parse(in);
    }
    std::filesystem::path dir_;
};

TEST_F(Runner, PlaysAScriptAndDumpsTheState) {
    app::RunOptions o;
    o.headless = true;
    o.frames = 10;
    o.scene = write("s.json", R"({"objects": [{"name": "C", "components": [{"type": "Counter"}]}]})");
    o.prefsPath = (dir_ / "prefs.json").string();
    o.setPrefs = {{"chapter", 3}};
    o.scriptPath = write("script.json", R"([
      {"frame": 2, "call": "/C", "type": "Counter", "method": "Add"},
      {"frame": 2, "call": "/C", "type": "Counter", "method": "Add"},
      {"at": 0.1, "set": "/C", "type": "Counter", "field": "armed", "value": true},
      {"frame": 9, "log": "hello"}
    ])");
    o.dumpStatePath = (dir_ / "dump.json").string();
    testing::internal::CaptureStdout();
    EXPECT_EQ(app::run(o), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("armed at 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("hello\n"), std::string::npos);
    auto dump = readJson("dump.json");
    EXPECT_EQ(dump["frame"], 10);
    EXPECT_EQ(dump["settings"]["chapter"], 3);
    EXPECT_EQ(dump["objects"][0]["path"], "/C");
    EXPECT_EQ(dump["objects"][0]["components"][0]["fields"]["count"], 2);
    // The preset was stored on the device.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "prefs.json"));
}

TEST_F(Runner, SceneAndScriptErrorsExitWithOne) {
    app::RunOptions o;
    o.headless = true;
    o.frames = 5;
    o.prefsPath = (dir_ / "prefs.json").string();
    o.scene = write("bad.json", R"({"objects": [{"name": "C", "components": [{"type": "Nope"}]}]})");
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::run(o), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unknown class \"Nope\""), std::string::npos);

    o.scene = write("s.json", R"({"objects": [{"name": "C", "components": [{"type": "Counter"}]}]})");
    o.scriptPath =
        write("script.json", R"([{"frame": 2, "call": "/Missing", "type": "Counter", "method": "Add"}])");
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::run(o), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no object at \"/Missing\""), std::string::npos);

    o.scriptPath = write("script2.json", R"([{"frame": 2, "dance": true}])");
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::run(o), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no action"), std::string::npos);
}

} // namespace

namespace {

TEST(Script, ActionsRunInFrameOrderAndThoseOfOneFrameInTheFilesOrder) {
    engine::Log log;
    engine::Settings settings{log};
    engine::Context context{log, settings};
    auto* scenes = context.set(std::make_unique<engine::SceneManager>(context));
    app::Script script;
    ASSERT_EQ(script.parse(nlohmann::json::parse(R"([
      {"frame": 3, "log": "c"}, {"at": 0.02, "log": "b"}, {"frame": 1, "log": "a"},
      {"frame": 3, "log": "d"}, {"at": 0.04, "log": "e"}, {"frame": 9, "log": "never"}
    ])")),
              "");
    app::ScriptContext ctx{context, *scenes};
    for (long frame = 1; frame <= 4; ++frame)
        ASSERT_EQ(script.runDue(frame, frame / 60.0, ctx), "");
    std::string order;
    for (auto& line : log.lines())
        order += line.text;
    // b falls due at 0.02 s, in frame 2; e at 0.04 s, in frame 3, after c and d by the file's order.
    EXPECT_EQ(order, "abcde");
    EXPECT_FALSE(script.done());
    EXPECT_EQ(script.notRun(), std::vector<std::string>{"action 5 (log) at frame 9"});
}

// The GL driver keeps caches in its own globals and is unloaded when the display closes, which the
// leak checker of the sanitizer build would report. Opening a display once and keeping every library
// it loaded in memory for the rest of the run leaves those blocks reachable.
bool keepGlDriverLoaded() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::DisplayOptions options;
    options.width = 64;
    options.height = 64;
    auto display = engine::Display::open(options, nullptr);
    if (!display) return false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
    return true;
}

TEST_F(Runner, AScreenshotWithoutADisplayIsDrawnOffscreen) {
    if (!keepGlDriverLoaded()) GTEST_SKIP() << "no offscreen GL ES 3.0 context can be made here";
    // No X server here: the video driver asked for cannot start, and the runner draws offscreen.
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::unsetenv("DISPLAY");
    app::RunOptions o;
    o.headless = true;
    o.frames = 2;
    o.scene = write("s.json", R"({"objects": [{"name": "C", "components": [{"type": "Counter"}]}]})");
    o.prefsPath = (dir_ / "prefs.json").string();
    o.screenshotPath = (dir_ / "shot.png").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::run(o), 0);
    std::string err = testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(err.find("drawing offscreen"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "shot.png"));
}

// The inspector's window opens at the top left, over a scene that is black sky everywhere: a key
// in the script opens it as the keyboard's F1 does.
TEST_F(Runner, AScriptedF1OpensTheInspector) {
    if (!keepGlDriverLoaded()) GTEST_SKIP() << "no offscreen GL ES 3.0 context can be made here";
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    app::RunOptions o;
    o.headless = true;
    o.frames = 4;
    o.scene = write("s.json", R"({"render": {"fog": false, "skyColour": [0, 0, 0], "ambient": [0, 0, 0]},
      "objects": [{"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
    o.prefsPath = (dir_ / "prefs.json").string();
    const auto topLeft = [&](const std::string& script) {
        o.scriptPath = script.empty() ? std::string() : write("script.json", script);
        o.screenshotPath = (dir_ / "shot.png").string();
        EXPECT_EQ(app::run(o), 0);
        std::string error;
        auto shot = engine::Texture::loadPng(o.screenshotPath, &error);
        EXPECT_TRUE(shot) << error;
        if (!shot) return 0;
        const unsigned char* p = shot->rgba.data() + (static_cast<std::size_t>(60) * shot->width + 60) * 4;
        return p[0] + p[1] + p[2];
    };
    EXPECT_EQ(topLeft(""), 0) << "without the key the picture is black sky";
    EXPECT_GT(topLeft(R"([{"frame": 2, "key": "F1"}])"), 30);
    ::unsetenv("SDL_VIDEODRIVER");
}

} // namespace
