#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "support/OffscreenDisplay.h"
#include "support/SceneFixture.h"

namespace {

// Two objects under an eye; the inspector lists them in this order, each with its tick box.
const char* const kTwoObjects = R"({
  "render": {"fog": false, "skyColour": [0, 0, 0]},
  "objects": [
    {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Crate"}
  ]
})";

constexpr int kHeight = 180;

class InspectorInput : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        std::string error;
        display = testsupport::openOffscreenDisplay(320, kHeight, &error);
        if (!display) GTEST_SKIP() << "no offscreen GL ES 3.0 context can be made here: " << error;
        input = context.set(std::make_unique<engine::Input>());
        input->setScreenSize(display->size());
        load(kTwoObjects);
    }

    // One frame as the runner plays it: the posted input first, then the scene, drawn.
    void frame() {
        input->beginFrame();
        scene->frame(kFrame, true);
        display->swap();
    }

    std::unique_ptr<engine::Display> display;
    engine::Input* input = nullptr;
};

// The panel opens at (10, 10) from the top left in ImGui's default style: a 19-pixel title bar,
// 8 pixels of padding, the scene's line and a rule, then the first object's tick box from 59 to
// 78 pixels down and 18 to 37 across. Input positions count up from the bottom.
const glm::vec2 kFirstTickBox{27.0f, kHeight - 68.0f};

// The same events a script posts: F1 opens the panel, the pointer moves over the first object's
// tick box, and a click there switches the object off. The panel keeps that click from the game;
// once F1 closes it again, a click on the same spot reaches the game.
TEST_F(InspectorInput, AScriptedClickOnTheOpenPanelReachesItAndNotTheGame) {
    input->postKey("F1", true);
    frame();
    input->postKey("F1", false);
    frame();
    ASSERT_TRUE(display->inspectorOpen());

    input->postMouseMove(kFirstTickBox);
    frame();
    input->postMouseButton(0, true);
    frame();
    EXPECT_FALSE(input->mouseButton(0)) << "the press over the panel stays with the panel";
    EXPECT_TRUE(input->pointerEvents().empty());
    input->postMouseButton(0, false);
    frame();
    frame();
    EXPECT_FALSE(object("/Eye").activeSelf()) << "the click on its tick box switched the object off";
    EXPECT_TRUE(object("/Crate").activeSelf());

    input->postKey("F1", true);
    frame();
    input->postKey("F1", false);
    frame();
    ASSERT_FALSE(display->inspectorOpen());
    input->postMouseButton(0, true);
    frame();
    EXPECT_TRUE(input->mouseButtonDown(0)) << "with the panel closed the game has the pointer";
    input->postMouseButton(0, false);
    frame();
    EXPECT_FALSE(object("/Eye").activeSelf());
}

} // namespace
