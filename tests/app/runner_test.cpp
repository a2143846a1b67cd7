/*
 * Runs small games through app::run and checks what they leave behind: the exit code, the captured
 * output, the JSON state dump, the pictures and the sound file. A typical test writes a scene and
 * perhaps a script into its temporary folder, points RunOptions at them, runs a few frames and
 * reads the results back. Counter and DownRay are registered so that scenes can name them and
 * dumps can show their fields. The command line parser, the help text and app::Script are also
 * tested directly, without a run. Tests that draw first call keepGlDriverLoaded and skip where it
 * fails; they share SDL_VIDEODRIVER with the whole process, so they unset it after their run.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stb_image.h>
#include <sys/resource.h>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "app/ScriptActions.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"
#include "support/OffscreenDisplay.h"
#include "support/TempFolder.h"

namespace {

// A target for scripts: a call action can raise the count, and a set action on armed makes the
// next update log the count reached so far.
struct Counter : engine::Component {
    GRIP_COMPONENT(Counter)
    int count = 0;
    bool armed = false;
    void Add() { ++count; }
    void onUpdate() override {
        // Logs once for each time the field is set, because the flag is cleared straight after. A
        // script that arms it after two Adds gives the single line "armed at 2".
        if (armed) log().info("armed at " + std::to_string(count));
        armed = false;
    }
};

// Looks straight down each frame and notes whether a collider is below it.
struct DownRay : engine::Component {
    GRIP_COMPONENT(DownRay)
    bool hits = false;
    void onUpdate() override {
        // A scene may have no physics system; hits is then false, the same as for a ray that meets
        // nothing.
        auto* physics = scene().system<engine::PhysicsSystem>();
        // The ray is 20 units long. The rays in these scenes start at y = 5 and the boxes' tops
        // lie at y = 0.5, so a box underneath is met after 4.5 units.
        hits = physics && physics->raycast(transform().position(), {0, -1, 0}, 20.0f).has_value();
    }
};

} // namespace

// The strings are the names that scene files, script actions and dumps use. Renaming one here
// means changing the JSON in the tests as well.
GRIP_REGISTER(Counter) {
    b.field("count", &Counter::count);
    b.field("armed", &Counter::armed);
    b.op("Add", &Counter::Add);
}

// Registered so that the dump shows the result of the latest ray, which is how a test reads it.
GRIP_REGISTER(DownRay) {
    b.field("hits", &DownRay::hits);
}

namespace {

// One command line and the text its error must contain.
struct ArgCase {
    std::vector<std::string> args;
    std::string mentions; // empty: parses
};

class Arguments : public ::testing::TestWithParam<ArgCase> {};

// A case with empty mentions must give no error at all. The others must give an error that
// contains the text and has no line break, so it prints as one line.
TEST_P(Arguments, BadOnesGiveOneLineNamingTheArgument) {
    auto r = app::parseCommandLine(GetParam().args);
    if (GetParam().mentions.empty()) {
        EXPECT_EQ(r.error, "");
    } else {
        EXPECT_NE(r.error.find(GetParam().mentions), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

// The size cases pin two separate limits. 16384x16384 already breaks the range of a side, while
// 8192x8192 keeps within it but has 67,108,864 pixels, more than the 33,177,600 of 7680x4320.
// Turned on its side, 4320x7680 has the same number of pixels and parses, so the second limit is
// on the product and not on width and height apart.
INSTANTIATE_TEST_SUITE_P(
    Table, Arguments,
    ::testing::Values(ArgCase{{"--headless", "--frames", "10", "--seed", "3", "--set-pref", "chapter=2"}, ""},
                      ArgCase{{"--frames", "ten"}, "--frames"}, ArgCase{{"--frames", "-1"}, "--frames"},
                      ArgCase{{"--seconds"}, "--seconds"}, ArgCase{{"--set-pref", "chapter"}, "--set-pref"},
                      ArgCase{{"--set-pref", "chapter=x"}, "--set-pref"}, ArgCase{{"--bogus"}, "--bogus"},
                      ArgCase{{"--frames", "2", "--seconds", "1"}, "together"},
                      ArgCase{{"--scene"}, "--scene"}, ArgCase{{"--size", "1280x720"}, ""},
                      ArgCase{{"--size", "1280"}, "--size"}, ArgCase{{"--size", "0x720"}, "--size"},
                      ArgCase{{"--size", "1280x-720"}, "--size"}, ArgCase{{"--size", "99999x720"}, "--size"},
                      // Past the largest real screens, one frame's buffers take gigabytes.
                      ArgCase{{"--size", "16384x16384"}, "--size 16384x16384: the screen is from 16 to 8192"},
                      ArgCase{{"--size", "8192x8192"}, "at most 7680x4320 pixels in all"},
                      ArgCase{{"--size", "7680x4320"}, ""}, ArgCase{{"--size", "4320x7680"}, ""},
                      ArgCase{{"--insets", "100,0,0,0"}, ""}, ArgCase{{"--insets", "100,0,0"}, "--insets"},
                      ArgCase{{"--insets", "1,2,3,4,5"}, "--insets"},
                      ArgCase{{"--insets", "-1,0,0,0"}, "--insets"}));

// The parts are matched with their spaces and line breaks. The last one spans two lines and the
// indent between them, so wrapping the help text differently fails this test even if the words
// stay the same.
TEST(Help, NamesTheScenesTheDesktopControlsAndWhereSetPrefWrites) {
    const std::string help = app::usageText();
    for (const char* part :
         {"  MainScene\n", "  MC_maps\n", "W A S D", "F1", "Escape", "Enter presses", "--size WxH",
          "without --prefs\n                      it is written into the player's own"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

// GoogleTest builds a new fixture object for each test, so files written by one test are not found
// in the folder of the next.
class Runner : public ::testing::Test {
protected:
    // The result is used directly as the path for RunOptions, so a scene or script can be written
    // and assigned in one statement.
    std::string write(const std::string& name, const std::string& text) { return dir_.write(name, text); }
    // If the run wrote no such file, the parser gets an unreadable stream and throws, which
    // GoogleTest reports as a failure of the test.
    nlohmann::json readJson(const std::string& name) {
        std::ifstream in(dir_ / name);
        return nlohmann::json::parse(in);
    }
    testsupport::TempFolder dir_;
};

// Covers the script's actions from end to end: calls, a field set by time, a log line and a dump
// on the way, then the final dump and the stored settings.
TEST_F(Runner, PlaysAScriptAndDumpsTheState) {
    app::RunOptions o;
    o.headless = true;
    o.frames = 10;
    o.scene = write("s.json", R"({"objects": [{"name": "C", "components": [{"type": "Counter"}]}]})");
    o.prefsPath = (dir_ / "prefs.json").string();
    o.setPrefs = {{"chapter", 3}};
    // The entries are not in the order of their frames: the dump of frame 4 is listed last but
    // runs before the log of frame 9. At 60 frames a second 0.1 s is about frame 6, well after
    // both Adds of frame 2, so the armed update sees a count of 2.
    o.scriptPath = write("script.json", R"([
      {"frame": 2, "call": "/C", "type": "Counter", "method": "Add"},
      {"frame": 2, "call": "/C", "type": "Counter", "method": "Add"},
      {"at": 0.1, "set": "/C", "type": "Counter", "field": "armed", "value": true},
      {"frame": 9, "log": "hello"},
      {"frame": 4, "dump": ")" + (dir_ / "early.json").string() +
                                            R"("}
    ])");
    o.dumpStatePath = (dir_ / "dump.json").string();
    testing::internal::CaptureStdout();
    EXPECT_EQ(app::run(o), 0);
    std::string out = testing::internal::GetCapturedStdout();
    // The line break in the searched text ends the number, so a count of 20 would not pass for 2.
    EXPECT_NE(out.find("armed at 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("hello\n"), std::string::npos);
    auto dump = readJson("dump.json");
    EXPECT_EQ(dump["frame"], 10);
    EXPECT_EQ(dump["settings"]["chapter"], 3);
    EXPECT_EQ(dump["objects"][0]["path"], "/C");
    EXPECT_EQ(dump["objects"][0]["components"][0]["fields"]["count"], 2);
    // A dump on the way takes the state before its frame, and the run goes on.
    auto early = readJson("early.json");
    EXPECT_EQ(early["frame"], 3);
    EXPECT_EQ(early["objects"][0]["components"][0]["fields"]["count"], 2);
    // The preset was stored on the device.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "prefs.json"));
}

// A corner pinned to the top-right of the screen sits at the screen's size in the dump, since the
// UI's world positions are screen pixels.
TEST_F(Runner, OneScreenSizeUnlessToldAndThatOneWhenTold) {
    // Both anchors are at (1, 1) and the pivot is the middle of the rectangle, so its position is
    // the corner itself and its size of 10 does not enter into it.
    const std::string scene =
        write("ui.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 1],
        "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [10, 10]}]}]}]})");
    // Without a size the run must use 1920 by 1080; with one, exactly that size.
    const std::pair<std::optional<glm::ivec2>, glm::vec2> cases[] = {{std::nullopt, {1920, 1080}},
                                                                     {glm::ivec2(1280, 720), {1280, 720}}};
    for (const auto& [size, corner] : cases) {
        app::RunOptions o;
        o.headless = true;
        o.frames = 2;
        o.size = size;
        o.scene = scene;
        o.prefsPath = (dir_ / "prefs.json").string();
        o.dumpStatePath = (dir_ / "dump.json").string();
        ASSERT_EQ(app::run(o), 0);
        const auto dump = readJson("dump.json");
        // The dump lists a parent before its child, so the canvas is entry 0 and the corner entry
        // 1. The path is asserted first so that the numbers below are known to belong to the right
        // object.
        ASSERT_EQ(dump["objects"][1]["path"], "/Canvas/Corner");
        EXPECT_FLOAT_EQ(dump["objects"][1]["position"][0].get<float>(), corner.x);
        EXPECT_FLOAT_EQ(dump["objects"][1]["position"][1].get<float>(), corner.y);
    }
}

// The expected position can be worked by hand: (1, 2, 3) times the parent's scale of 2 is (2, 4,
// 6), a turn of 90 degrees about y makes it (6, 4, -2), and the parent's place at x = 10 gives
// (16, 4, -2). The turns add up to 30 + 90 = 120 degrees.
TEST_F(Runner, TheDumpHoldsEachObjectsPlaceUnderItsParentAndItsScale) {
    app::RunOptions o;
    o.headless = true;
    o.frames = 1;
    o.scene = write(
        "s.json", R"({"objects": [{"name": "P", "transform": {"position": [10, 0, 0], "rotation": [0, 90, 0],
      "scale": [2, 2, 2]}, "children": [{"name": "C", "transform": {"position": [1, 2, 3], "rotation": [0, 30, 0],
      "scale": [0.5, 1, 3]}}]}]})");
    o.prefsPath = (dir_ / "prefs.json").string();
    o.dumpStatePath = (dir_ / "dump.json").string();
    ASSERT_EQ(app::run(o), 0);
    const auto child = readJson("dump.json")["objects"][1];
    ASSERT_EQ(child["path"], "/P/C");
    // Compares by distance, since the turns go through floating point. Rotations are compared as
    // three plain angles, so the same turn written as -240 instead of 120 would count as
    // different.
    auto near = [](const nlohmann::json& v, glm::vec3 want) {
        return glm::length(glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()) - want) < 1e-4f;
    };
    EXPECT_TRUE(near(child["localPosition"], {1, 2, 3})) << child["localPosition"];
    EXPECT_TRUE(near(child["localRotation"], {0, 30, 0})) << child["localRotation"];
    // The dumped scale is the child's own. With the parent's 2 multiplied in, x would be 1 and not
    // 0.5.
    EXPECT_TRUE(near(child["scale"], {0.5f, 1, 3})) << child["scale"];
    // The world pose is the parent's turn and scale applied: (1, 2, 3) doubled, turned a quarter.
    EXPECT_TRUE(near(child["position"], {16, 4, -2})) << child["position"];
    EXPECT_TRUE(near(child["rotation"], {0, 120, 0})) << child["rotation"];
}

// A collider's centre and size written by a script reach its body in the physics world, as the
// setters' writes do: the box is found where it now is and no longer where it was.
TEST_F(Runner, AScriptedColliderCentreOrSizeMovesItsBody) {
    app::RunOptions o;
    o.headless = true;
    o.frames = 6;
    // Box A covers x from -0.5 to 0.5 and, once its centre is 4, from 3.5 to 4.5, which is under
    // OverNewA. Box B covers 9.5 to 10.5 and, once 5 wide, 7.5 to 12.5, which takes in BesideB at
    // x = 12.
    o.scene = write("s.json", R"({"objects": [
      {"name": "A", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]},
      {"name": "B", "transform": {"position": [10, 0, 0]}, "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]},
      {"name": "OverA", "transform": {"position": [0, 5, 0]}, "components": [{"type": "DownRay"}]},
      {"name": "OverNewA", "transform": {"position": [4, 5, 0]}, "components": [{"type": "DownRay"}]},
      {"name": "BesideB", "transform": {"position": [12, 5, 0]}, "components": [{"type": "DownRay"}]}]})");
    o.prefsPath = (dir_ / "prefs.json").string();
    // All three actions are due at frame 3 and run in the file's order, so the dump has to stay
    // first: placed after the sets it would no longer show the old centre and size.
    o.scriptPath = write("script.json", R"([
      {"frame": 3, "dump": ")" + (dir_ / "before.json").string() +
                                            R"("},
      {"frame": 3, "set": "/A", "type": "BoxCollider", "field": "center", "value": [4, 0, 0]},
      {"frame": 3, "set": "/B", "type": "BoxCollider", "field": "size", "value": [5, 1, 1]}
    ])");
    o.dumpStatePath = (dir_ / "after.json").string();
    ASSERT_EQ(app::run(o), 0);
    auto hits = [](const nlohmann::json& dump, const std::string& path) {
        for (const auto& object : dump["objects"])
            if (object["path"] == path) return object["components"][0]["fields"]["hits"].get<bool>();
        // A missing object must fail the test by itself, since the false returned next would
        // satisfy the checks that expect no hit.
        ADD_FAILURE() << "no " << path;
        return false;
    };
    const auto before = readJson("before.json"), after = readJson("after.json");
    EXPECT_TRUE(hits(before, "/OverA"));
    EXPECT_FALSE(hits(before, "/OverNewA"));
    EXPECT_FALSE(hits(before, "/BesideB"));
    EXPECT_FALSE(hits(after, "/OverA"));
    EXPECT_TRUE(hits(after, "/OverNewA"));
    EXPECT_TRUE(hits(after, "/BesideB"));
    EXPECT_EQ(after["objects"][0]["components"][0]["fields"]["center"], nlohmann::json({4, 0, 0}));
}

// One RunOptions is carried through the cases and changed step by step: first a bad scene without
// a script, then a good scene with bad scripts, so each case has one cause of failure.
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

    // Here the action is due but has no verb the script knows, as "dance" is none.
    o.scriptPath = write("script2.json", R"([{"frame": 2, "dance": true}])");
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::run(o), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no action"), std::string::npos);

    // A door's message goes to the object that holds the message boxes' manager, and to no other.
    o.scene = write("door.json", R"({"objects": [{"name": "UI", "components": [{"type": "UIManager"}]},
      {"name": "Door", "components": [{"type": "Door", "msg": "Locked"}]}]})");
    // Runs the door scene with the given object path as the argument of ShowMessage and returns
    // the exit code. The same call must succeed for an object with a UIManager and stop the run
    // for one without.
    const auto showOn = [&](const std::string& ui) {
        o.scriptPath = write("script3.json", R"([{"frame": 2, "call": "/Door", "type": "Door",
          "method": "ShowMessage", "arg": ")" + ui +
                                                 R"("}])");
        return app::run(o);
    };
    EXPECT_EQ(showOn("/UI"), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(showOn("/Door"), 1);
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("Door.ShowMessage takes an object with a UIManager"),
        std::string::npos);
}

} // namespace

namespace {

// Drives app::Script by hand, frame by frame, with the log as the record of what ran.
TEST(Script, ActionsRunInFrameOrderAndThoseOfOneFrameInTheFilesOrder) {
    // The context refers to the log and the settings, so they are declared before it and are
    // destroyed after it.
    engine::Log log;
    engine::Settings settings{log};
    engine::Context context{log, settings};
    // The context takes over the manager; the pointer kept here is valid as long as the context
    // is.
    auto* scenes = context.set(std::make_unique<engine::SceneManager>(context));
    app::Script script;
    ASSERT_EQ(script.parse(nlohmann::json::parse(R"([
      {"frame": 3, "log": "c"}, {"at": 0.02, "log": "b"}, {"frame": 1, "log": "a"},
      {"frame": 3, "log": "d"}, {"at": 0.04, "log": "e"}, {"frame": 9, "log": "never"}
    ])")),
              "");
    app::ScriptContext ctx{context, *scenes};
    // The time passed in is the frame divided by 60: about 0.017, 0.033, 0.05 and 0.067 s. An
    // action with a time runs in the first frame whose time has reached it.
    for (long frame = 1; frame <= 4; ++frame)
        ASSERT_EQ(script.runDue(frame, frame / 60.0, ctx), "");
    std::string order;
    for (auto& line : log.lines())
        order += line.text;
    // b falls due at 0.02 s, in frame 2; e at 0.04 s, in frame 3, after c and d by the file's order.
    EXPECT_EQ(order, "abcde");
    EXPECT_FALSE(script.done());
    // Actions are numbered from 0 in the order of the file, so the sixth entry is reported as
    // action 5.
    EXPECT_EQ(script.notRun(), std::vector<std::string>{"action 5 (log) at frame 9"});
}

TEST(Script, AnActionOfANamedSceneWaitsForThatSceneAndIsDroppedOnceItIsLeft) {
    engine::Log log;
    engine::Settings settings{log};
    engine::Context context{log, settings};
    auto* scenes = context.set(std::make_unique<engine::SceneManager>(context));
    // The process id in the name keeps test processes running at the same time from writing or
    // removing each other's file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("gripline-script-scenes-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded below.
    std::ofstream(file) << R"({"objects": []})";
    engine::LoadIssues issues;
    ASSERT_TRUE(scenes->loadNow(file.string(), issues));
    app::Script script;
    // One entry for each fate: two wait for scene 2, one belongs to scene 1 but is set for a time
    // that scene does not reach, one names no scene, and one waits for a scene 3 that never comes.
    ASSERT_EQ(script.parse(nlohmann::json::parse(R"([
      {"scene": 2, "at": 0.02, "log": "second"}, {"scene": 1, "at": 0.5, "log": "too late"},
      {"at": 0.01, "log": "any"}, {"scene": 3, "at": 0, "log": "third"},
      {"scene": 2, "frame": 1, "log": "first frame"}
    ])")),
              "");
    app::ScriptContext ctx{context, *scenes};
    // In the first scene the second scene's time has come, but not its scene.
    ASSERT_EQ(script.runDue(1, 1 / 60.0, ctx), "");
    ASSERT_EQ(script.runDue(2, 2 / 60.0, ctx), "");
    // Loading the same file again still counts as a new scene: scenes are numbered by loads, not
    // by file.
    ASSERT_TRUE(scenes->loadNow(file.string(), issues));
    EXPECT_EQ(scenes->loads(), 2);
    // The frame number runs on while the time starts again from the new scene's beginning. At 1/60
    // s only the frame action is due; the one at 0.02 s follows in the next call, at 2/60 s.
    ASSERT_EQ(script.runDue(3, 1 / 60.0, ctx), "");
    ASSERT_EQ(script.runDue(4, 2 / 60.0, ctx), "");
    std::filesystem::remove(file);
    std::string order;
    for (auto& line : log.lines())
        order += line.text + ";";
    EXPECT_EQ(order, "any;first frame;second;");
    // The list holds both the action whose scene was left and the one whose scene was not reached.
    EXPECT_EQ(script.notRun(), (std::vector<std::string>{"action 1 (log) at 0.5 s of scene 1",
                                                         "action 3 (log) at 0 s of scene 3"}));
    // Scenes are counted from 1, so a scene of 0 is refused when the script is parsed.
    EXPECT_NE(app::Script().parse(nlohmann::json::parse(R"([{"scene": 0, "at": 1, "log": "x"}])")), "");
}

// Opens a display once and keeps the GL driver it loaded for the rest of the run (see
// keepLoadedLibraries); false where no offscreen display can be made.
bool keepGlDriverLoaded() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL_VIDEODRIVER is still "offscreen" after the return. Tests that need another driver must
    // set it after this call, and those that draw unset it once their run is over.
    return testsupport::openOffscreenDisplay(64, 64) != nullptr;
}

// A screenshot asked for where no window can open must still succeed, with a line on stderr that
// says how it was drawn.
TEST_F(Runner, AScreenshotWithoutADisplayIsDrawnOffscreen) {
    // This has to come before the driver is set to x11, since the call itself sets the variable to
    // offscreen.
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
    // With black sky, no fog and no ambient light the empty picture is exactly 0 in all channels,
    // so whatever brightness is found comes from the inspector.
    o.scene = write("s.json", R"({"render": {"fog": false, "skyColour": [0, 0, 0], "ambient": [0, 0, 0]},
      "objects": [{"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
    o.prefsPath = (dir_ / "prefs.json").string();
    // Runs the scene with or without a script and returns the sum of red, green and blue at pixel
    // (60, 60). An empty string means no script at all, not an empty script file.
    const auto topLeft = [&](const std::string& script) {
        o.scriptPath = script.empty() ? std::string() : write("script.json", script);
        o.screenshotPath = (dir_ / "shot.png").string();
        EXPECT_EQ(app::run(o), 0);
        std::string error;
        auto shot = engine::Texture::loadPng(o.screenshotPath, &error);
        EXPECT_TRUE(shot) << error;
        // The failure is already recorded above; the return keeps the null picture from being
        // read.
        if (!shot) return 0;
        // Four bytes a pixel, row by row. At the default width of 1920 this is byte (60 * 1920 +
        // 60) * 4 = 461040.
        const unsigned char* p = shot->rgba.data() + (static_cast<std::size_t>(60) * shot->width + 60) * 4;
        return p[0] + p[1] + p[2];
    };
    EXPECT_EQ(topLeft(""), 0) << "without the key the picture is black sky";
    // The limit is on the sum of three channels, so an average of little more than 10 in each is
    // enough for a dark window to count.
    EXPECT_GT(topLeft(R"([{"frame": 2, "key": "F1"}])"), 30);
    ::unsetenv("SDL_VIDEODRIVER");
}

} // namespace

namespace {

// The colour at the centre of a PNG the run wrote, as 0..255 channels.
glm::ivec3 centreOf(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The last argument asks for three channels whatever the file holds, so the step of 3 below
    // also fits a PNG with alpha; n receives the file's own number and is not used.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 3);
    // No real pixel has a channel of -1, so a missing or broken picture fails the comparison with
    // any colour.
    if (!pixels) return glm::ivec3(-1);
    // For a picture of 64 by 36 this is row 18, column 32, at byte (18 * 64 + 32) * 3 = 3552.
    const unsigned char* p = pixels + (static_cast<std::size_t>(h / 2) * w + w / 2) * 3;
    // The channels are copied out before the buffer they point into is freed.
    glm::ivec3 c(p[0], p[1], p[2]);
    stbi_image_free(pixels);
    return c;
}

TEST_F(Runner, AScriptTakesSeveralPicturesOfTheFramesBeforeThem) {
    if (!keepGlDriverLoaded()) GTEST_SKIP() << "no offscreen GL ES 3.0 context can be made here";
    app::RunOptions o;
    o.headless = true;
    o.frames = 8;
    o.size = glm::ivec2(64, 36);
    // The scene holds nothing but the camera, so the centre pixel is the clear colour.
    o.scene = write("s.json", R"({"objects": [{"name": "Cam", "tag": "MainCamera",
      "components": [{"type": "Camera", "clearColour": [1, 0, 0, 1]}]}]})");
    o.prefsPath = (dir_ / "prefs.json").string();
    const std::string red = (dir_ / "red.png").string(), blue = (dir_ / "blue $(touch x).png").string();
    // A screenshot shows the frame before its own: the one at frame 3 shows frame 2, still red,
    // and the one at frame 6 shows frame 5, after the change to blue at frame 4.
    o.scriptPath = write("script.json", nlohmann::json::array({
                                                                  {{"frame", 3}, {"screenshot", red}},
                                                                  {{"frame", 4},
                                                                   {"set", "/Cam"},
                                                                   {"type", "Camera"},
                                                                   {"field", "clearColour"},
                                                                   {"value", {0, 0, 1, 1}}},
                                                                  {{"frame", 6}, {"screenshot", blue}},
                                                              })
                                            .dump());
    EXPECT_EQ(app::run(o), 0);
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(centreOf(red), glm::ivec3(255, 0, 0));
    // The path is a file name as written, never handed to a shell.
    EXPECT_EQ(centreOf(blue), glm::ivec3(0, 0, 255));
    // A shell would have run the touch in the working directory, which is why the name is looked
    // up there and not in the temporary folder.
    EXPECT_FALSE(std::filesystem::exists("x"));
}

// One screenshot action that must fail. The name becomes the test's name, so it may hold only
// letters, digits and underscores.
struct BadShot {
    const char* name;
    nlohmann::json action;
    std::string mentions;
};

// Runner already is a Test, so the parameter comes in through WithParamInterface; TestWithParam
// would add a second Test base.
class BadScreenshots : public Runner, public ::testing::WithParamInterface<BadShot> {};

TEST_P(BadScreenshots, StopTheRunWithALineSayingWhy) {
    if (!keepGlDriverLoaded()) GTEST_SKIP() << "no offscreen GL ES 3.0 context can be made here";
    app::RunOptions o;
    o.headless = true;
    o.frames = 4;
    o.size = glm::ivec2(32, 32);
    o.scene = write("s.json", R"({"objects": []})");
    o.prefsPath = (dir_ / "prefs.json").string();
    nlohmann::json action = GetParam().action;
    // Relative names are moved into the temporary folder. The case that gives a number instead of
    // a path is left as it is, so that the runner gets to see the wrong type.
    if (action["screenshot"].is_string())
        action["screenshot"] = (dir_ / action["screenshot"].get<std::string>()).string();
    o.scriptPath = write("script.json", nlohmann::json::array({action}).dump());
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::run(o), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(err.find(GetParam().mentions), std::string::npos) << err;
}

// Frame 2 is the first that can take a picture, since it shows frame 1; the same action at frame 1
// has no frame behind it and gets its own message.
INSTANTIATE_TEST_SUITE_P(
    Table, BadScreenshots,
    ::testing::Values(BadShot{"NoPath", {{"frame", 2}, {"screenshot", 5}}, "needs the path of the PNG"},
                      BadShot{"BeforeAnythingIsDrawn",
                              {{"frame", 1}, {"screenshot", "a.png"}},
                              "nothing is drawn before the first frame"},
                      BadShot{"IntoAMissingFolder",
                              {{"frame", 2}, {"screenshot", "no/such/folder/a.png"}},
                              "no/such/folder/a.png failed: No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a run writes, onto a full disk: every write, the last flush and the close are checked,
// so each says which file could not be written and why and the run ends with 1, however small
// the file (a recording of a few frames fits in one buffer).
struct FullDisk {
    const char* name;
    // True for the cases that need a GL context; the others run on machines without one too.
    bool draws;
    // Sends one output of the run to the full disk, either by an option or by adding an action to
    // the script.
    std::function<void(app::RunOptions&, nlohmann::json& script)> aim;
    std::string mentions;
};

class FullDisks : public Runner, public ::testing::WithParamInterface<FullDisk> {};

TEST_P(FullDisks, SayWhichFileAndWhyAndExitWithOne) {
    // Linux provides this device: writing to it fails with "No space left on device", so no real
    // disk has to be filled.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    if (GetParam().draws && !keepGlDriverLoaded())
        GTEST_SKIP() << "no offscreen GL ES 3.0 context can be made here";
    app::RunOptions o;
    o.headless = true;
    o.frames = 4;
    o.size = glm::ivec2(32, 32);
    o.scene = write("s.json", R"({"objects": [{"name": "C", "components": [{"type": "Counter"}]}]})");
    o.prefsPath = (dir_ / "prefs.json").string();
    nlohmann::json script = nlohmann::json::array();
    GetParam().aim(o, script);
    // Cases that change just an option leave the array empty, and their run gets no script.
    if (!script.empty()) o.scriptPath = write("script.json", script.dump());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::run(o), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    ::unsetenv("SDL_VIDEODRIVER");
    // The rest of the message is the same for every kind of output, so mentions must end exactly
    // where "writing" begins, its last space included.
    EXPECT_NE(err.find(GetParam().mentions + "writing /dev/full failed: No space left on device"),
              std::string::npos)
        << err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FullDisks,
    ::testing::Values(FullDisk{"Screenshot", true, [](auto& o, auto&) { o.screenshotPath = "/dev/full"; },
                               "screenshot failed: "},
                      FullDisk{"ScriptScreenshot", true,
                               [](auto&, auto& script) {
                                   // The script is an array, so the two pairs are added to it as
                                   // one object: a single action with a frame and a screenshot
                                   // path.
                                   script.push_back({{"frame", 2}, {"screenshot", "/dev/full"}});
                               },
                               "(screenshot): screenshot failed: "},
                      FullDisk{"ShortRecording", false, [](auto& o, auto&) { o.recordPath = "/dev/full"; },
                               "the recording failed: "},
                      FullDisk{"StateDump", false, [](auto& o, auto&) { o.dumpStatePath = "/dev/full"; },
                               "the state dump failed: "},
                      FullDisk{"ScriptDump", false,
                               [](auto&, auto& script) {
                                   script.push_back({{"frame", 2}, {"dump", "/dev/full"}});
                               },
                               "(dump): dump failed: "},
                      FullDisk{"AudioOut", false, [](auto& o, auto&) { o.audioOutPath = "/dev/full"; },
                               "audio out failed: "}),
    [](const auto& info) { return std::string(info.param.name); });

// A disk that fills part of the way through a file: the file size limit stands in for it, so the
// first bytes go in and the rest is refused. What could not be written whole is not left behind
// as if it were, and the run stops when the sound track fails instead of playing on to its end.
TEST_F(Runner, AFileCutShortIsReportedAndNotLeftBehind) {
    app::RunOptions o;
    o.headless = true;
    // At 60 frames a second this is 50 seconds, far beyond the point where the sound fails, so a
    // run that stops early can be told from one that plays to the end.
    o.frames = 3000;
    o.scene = write("s.json", R"({"objects": [{"name": "C", "components": [{"type": "Counter"}]}]})");
    o.prefsPath = (dir_ / "prefs.json").string();
    o.audioOutPath = (dir_ / "sound.wav").string();
    o.dumpStatePath = (dir_ / "dump.json").string();
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, which lets the process raise
    // the soft one again afterwards.
    rlimit small = before;
    small.rlim_cur = 600; // the sound's header and a few frames; more than the dump's first bytes
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with "File too large", which the runner can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The capture goes into a temporary file as well, so what the run prints to stderr comes under
    // the same limit of 600 bytes.
    testing::internal::CaptureStderr();
    const int code = app::run(o);
    const std::string err = testing::internal::GetCapturedStderr();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("audio out failed: writing " + o.audioOutPath + " failed: File too large"),
              std::string::npos)
        << err;
    // The sound's failure does not keep the final dump from being tried: both errors must appear
    // in the one run.
    EXPECT_NE(err.find("the state dump failed: writing " + o.dumpStatePath + " failed: File too large"),
              std::string::npos)
        << err;
    EXPECT_FALSE(std::filesystem::exists(o.audioOutPath));
    EXPECT_FALSE(std::filesystem::exists(o.dumpStatePath));
    // The buffer of 64 KB fills at about frame 23 of 60 a second; the run ends there.
    const auto at = err.find("audio out: the sound could not be written at frame ");
    // Asserted, because the substr below adds to this position and would read from a wrong place
    // if the text was not found.
    ASSERT_NE(at, std::string::npos) << err;
    // The searched text is 51 characters long, so the frame's number starts right after it. The
    // limit of 100 leaves room around frame 23 while staying far below 3000.
    EXPECT_LT(std::stol(err.substr(at + 51)), 100) << err;
}

// A headless run opens no sound device, pictures or not. SDL's disk driver stands in for a sound
// card: it makes its file when a device is opened, as a run with a window shows.
TEST_F(Runner, AHeadlessRunThatTakesPicturesOpensNoSoundDevice) {
    if (!keepGlDriverLoaded()) GTEST_SKIP() << "no offscreen GL ES 3.0 context can be made here";
    const std::string card = (dir_ / "card.raw").string();
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", card.c_str(), 1);
    app::RunOptions o;
    o.frames = 2;
    o.size = glm::ivec2(32, 32);
    o.scene = write("s.json", R"({"objects": [{"name": "A", "components": [{"type": "AudioSource"}]}]})");
    o.prefsPath = (dir_ / "prefs.json").string();
    testing::internal::CaptureStderr();
    // The run with a window comes first as a control: it shows whether opening a device really
    // makes the file on this machine.
    const int windowed = app::run(o);
    const bool windowOpenedACard = std::filesystem::exists(card);
    // Removed so that a file found later can only come from the headless run.
    std::filesystem::remove(card);
    o.headless = true;
    o.screenshotPath = (dir_ / "shot.png").string();
    const int headless = app::run(o);
    testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(windowed, 0);
    EXPECT_EQ(headless, 0);
    EXPECT_TRUE(std::filesystem::exists(o.screenshotPath));
    // If the first run made no file either, its absence after the second would prove nothing. The
    // variables are already unset here, since the skip leaves the test.
    if (!windowOpenedACard) GTEST_SKIP() << "SDL has no disk sound driver here";
    EXPECT_FALSE(std::filesystem::exists(card));
}

} // namespace

namespace {

// Pixels of the picture's middle row whose red lies well between the sky's and the crate's.
int softPixelsAcross(const std::string& path) {
    // Works for a picture with sky at the left edge and the crate in the middle, since it takes
    // its two reference values from there. A row with hard edges gives 0.
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 3);
    // Neither check accepts -1: one wants exactly 0, the other at least 2.
    if (!pixels) return -1;
    const auto red = [&](int x) { return int(pixels[(static_cast<std::size_t>(h / 2) * w + x) * 3]); };
    const int sky = red(0), crate = red(w / 2);
    int soft = 0;
    // The margin of 8 keeps small differences from counting as soft. With a sky of 0 and a crate
    // of 255, the values from 9 to 246 count.
    for (int x = 0; x < w; ++x)
        if (red(x) > sky + 8 && red(x) < crate - 8) ++soft;
    stbi_image_free(pixels);
    return soft;
}

// The stored Resolution setting draws the view at its share of the window: at 50 % a crate's hard
// edges come out softened, scaled up from half the pixels.
TEST_F(Runner, TheStoredResolutionDrawsTheViewAtItsShareOfTheWindow) {
    if (!keepGlDriverLoaded()) GTEST_SKIP() << "no offscreen GL ES 3.0 context can be made here";
    app::RunOptions o;
    o.headless = true;
    o.frames = 2;
    o.size = glm::ivec2(96, 54);
    // Full ambient light with no fog and no shadows gives the crate one flat red on black, so
    // in-between values can come only from its edges.
    o.scene = write("s.json", R"({"assets": {"red": {"type": "Material", "colour": [1, 0, 0, 1]}},
      "render": {"ambient": [1, 1, 1], "fog": false, "skyColour": [0, 0, 0], "shadows": false},
      "objects": [{"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Crate", "transform": {"position": [0, 0, 3]},
         "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "red"}]}]})");
    o.prefsPath = (dir_ / "prefs.json").string();
    o.screenshotPath = (dir_ / "shot.png").string();
    EXPECT_EQ(app::run(o), 0);
    EXPECT_EQ(softPixelsAcross(o.screenshotPath), 0) << "Auto, in a picture: the full size";
    // The same options run again, so the stored resolution is the one difference between the two
    // pictures.
    o.setPrefs = {{"resolution", 50}};
    EXPECT_EQ(app::run(o), 0);
    ::unsetenv("SDL_VIDEODRIVER");
    // The row crosses the crate's left and right edges, and each should give at least one blended
    // pixel.
    EXPECT_GE(softPixelsAcross(o.screenshotPath), 2);
}

} // namespace
