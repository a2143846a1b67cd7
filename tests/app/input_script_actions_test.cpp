/*
 * Feeds JSON input actions to their script handlers and checks what the input system and the UI
 * report afterwards. A handler answers with an empty string when it accepts an action, or with the
 * reason when it refuses one. Accepted input is seen by advancing a frame, so the tests run their
 * actions first, then step frames and read the touches, keys, axes or clicks. The small canvas
 * they act on is written to a temporary scene file and loaded anew for each test.
 */
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/ScriptActions.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "support/SceneFixture.h"

namespace {

using engine::Input;
using engine::TouchPhase;

class ScriptInputTest : public testsupport::SceneFixture {
protected:
    // The scripts member is already built when this body runs, so the Input enters the context
    // after the script context was made from it.
    ScriptInputTest() {
        input = context.set(std::make_unique<Input>());
        // One file per test: ctest runs the tests of this program side by side.
        const auto path = std::filesystem::temp_directory_path() /
                          ("grip_script_input_" +
                           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                           "_" + std::to_string(::getpid()) + ".json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before loadNow reads it.
        std::ofstream(path)
            << R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Go", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0]}, {"type": "Image"}, {"type": "Button"}]},
            {"name": "Off", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
            {"name": "Plain"}]}]})";
        engine::LoadIssues issues;
        if (!manager->loadNow(path.string(), issues)) ADD_FAILURE() << issues.errors.front();
        std::filesystem::remove(path);
    }

    // Tries the action's keys in turn and returns the answer of the first one that has a handler;
    // any further keys are left for that handler to read.
    std::string run(const std::string& json) {
        const auto action = nlohmann::json::parse(json);
        for (auto& [key, value] : action.items())
            if (const app::ScriptHandler* h = app::ScriptActions::find(key)) return (*h)(action, scripts);
        return "no handler";
    }
    // Input advances before the scene, so that objects updated in this frame already see its
    // touches and keys.
    void frame() {
        input->beginFrame();
        manager->frame(kFrame, false);
    }

    Input* input = nullptr;
    app::ScriptContext scripts{context, *manager};
};

TEST_F(ScriptInputTest, PressTapsTheElementsCentre) {
    int clicks = 0;
    manager->current()->find("/Canvas/Go")->getComponent<engine::Button>()->onClick.addListener([&] {
        ++clicks;
    });
    EXPECT_EQ(run(R"({"press": "/Canvas/Go"})"), "");
    EXPECT_EQ(clicks, 0) << "the tap belongs to the coming frame";
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(input->pointerDown());
    ASSERT_EQ(input->touchCount(), 1);
    // The button's anchored offset of 300 moves the tap from x 960 to 1260; its zero y offset
    // leaves 540.
    EXPECT_EQ(input->touches()[0].position, glm::vec2(1260, 540));
}

TEST_F(ScriptInputTest, PressRefusesWhatCannotBeTapped) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"press": "/Canvas/Nothing"})", "no object"},
        {R"({"press": "/Canvas/Off"})", "inactive"},
        {R"({"press": "/Canvas/Plain"})", "not a UI element"},
        {R"({"press": 3})", "object path"},
    };
    for (auto [action, reason] : cases)
        EXPECT_NE(run(action).find(reason), std::string::npos) << action;
}

TEST_F(ScriptInputTest, DragMovesAFingerEvenlyOverTheFrames) {
    EXPECT_EQ(run(R"({"drag": {"from": [100, 100], "to": [400, 100], "frames": 3, "id": 4}})"), "");
    // "frames" counts the moves after the finger lands: 300 units over 3 frames is 100 a frame, so
    // the touch is seen in four frames, at 100, 200, 300 and 400.
    const struct {
        TouchPhase phase;
        float x;
    } expected[] = {{TouchPhase::Began, 100},
                    {TouchPhase::Moved, 200},
                    {TouchPhase::Moved, 300},
                    {TouchPhase::Ended, 400}};
    for (const auto& e : expected) {
        frame();
        const engine::Touch* t = input->touchById(4);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->phase, e.phase);
        EXPECT_FLOAT_EQ(t->position.x, e.x);
    }
    // The ended touch is reported for one frame and is gone in the next.
    frame();
    EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(ScriptInputTest, TouchJoystickMouseAndKeys) {
    EXPECT_EQ(run(R"({"touch": {"id": 2, "phase": "down", "pos": [10, 20]}})"), "");
    EXPECT_EQ(run(R"({"joystick": [0, 1]})"), "");
    EXPECT_EQ(run(R"({"mouse": {"pos": [50, 50], "button": 1, "down": true}})"), "");
    EXPECT_EQ(run(R"({"key": "H"})"), "");
    frame();
    ASSERT_NE(input->touchById(2), nullptr);
    EXPECT_EQ(input->joystickOverride(), glm::vec2(0, 1));
    EXPECT_TRUE(input->mouseButton(1));
    EXPECT_TRUE(input->keyDown("H"));
    EXPECT_EQ(run(R"({"mouse": {"move": [4, -2]}})"), "");
    EXPECT_EQ(run(R"({"joystick": null})"), "");
    frame();
    // No second key action was run: a plain "key" is a full press, down in one frame and up in the
    // next.
    EXPECT_TRUE(input->keyUp("H"));
    // Mouse movement reaches the axis scaled by a tenth, so a move of 4 reads as 0.4.
    EXPECT_FLOAT_EQ(input->axis("Mouse X"), 0.4f);
    EXPECT_EQ(input->joystickOverride(), std::nullopt);
}

TEST_F(ScriptInputTest, MalformedInputActionsAreErrors) {
    for (const char* action :
         {R"({"touch": {"id": 1, "phase": "hover", "pos": [0, 0]}})",
          R"({"touch": {"id": 1, "phase": "down"}})", R"({"drag": {"from": [0, 0]}})",
          R"({"drag": {"from": [0, 0], "to": [1, 1], "frames": 0}})", R"({"joystick": "up"})",
          R"({"mouse": {"button": 0}})", R"({"mouse": {"wheel": "up"}})", R"({"mouse": {"scroll": 1}})",
          R"({"key": 5})"})
        EXPECT_NE(run(action), "") << action;
}

} // namespace
