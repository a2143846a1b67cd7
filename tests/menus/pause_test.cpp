// The play level's pause: the game's clock stands still while the pause panel's own fade runs.
#include <memory>

#include "menus/Panel.h"
#include "menus/PauseMenu.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

namespace {

using engine::CanvasGroup;

// A falling crate, a pop-up panel to hold a delayed call, and the pause button and panel.
const char* kLevel = R"({"objects": [
  {"name": "Crate", "transform": {"position": [0, 10, 0]},
   "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Popup", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]}, {"type": "Panel"}]},
    {"name": "Pause", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
       {"type": "PauseMenu", "panel": "/Canvas/Pause/Panel"}], "children": [
      {"name": "PauseButton", "components": [
         {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-90, -90],
          "sizeDelta": [110, 110]}, {"type": "Image"},
         {"type": "Button", "onClick": [{"target": "/Canvas/Pause", "type": "PauseMenu", "method": "Pause"}]}]},
      {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
         {"type": "Image"}, {"type": "CanvasGroup"}], "children": [
        {"name": "Resume", "components": [{"type": "RectTransform", "sizeDelta": [400, 100]}, {"type": "Image"},
           {"type": "Button", "onClick": [{"target": "/Canvas/Pause", "type": "PauseMenu", "method": "Resume"}]}]}
      ]}
    ]}
  ]}]})";

class PauseTest : public testsupport::SceneFixture {
protected:
    PauseTest() { input = context.set(std::make_unique<engine::Input>()); }

    void SetUp() override {
        load(kLevel);
        step();
    }

    // One frame as the runner plays it: input first, then the scene.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            input->beginFrame();
            step();
        }
    }

    void press(const char* path) {
        auto* ui = scene->system<engine::UiSystem>();
        ASSERT_NE(ui, nullptr);
        ui->layout();
        auto* rect = object(path).getComponent<engine::RectTransform>();
        input->postTouchDown(5, rect->screenRect().centre());
        input->postTouchUp(5, rect->screenRect().centre());
        frame();
    }

    PauseMenu& pause() { return component<PauseMenu>("/Canvas/Pause"); }
    CanvasGroup& panel() { return component<CanvasGroup>("/Canvas/Pause/Panel"); }

    engine::Input* input = nullptr;
};

TEST_F(PauseTest, PausingFreezesTweensDelayedCallsAndPhysicsWhileThePanelFades) {
    float tweened = 0;
    Panel& popup = component<Panel>("/Canvas/Popup");
    scene->tweens().value(popup.lifetime(), 0, 1, 1.0, [&](float v) { tweened = v; });
    popup.invoke("InvokeClick", 0.5);
    frame(6);
    EXPECT_EQ(panel().alpha(), 0.0f);
    EXPECT_FALSE(panel().blocksRaycasts()); // closed, the panel lets presses through to the game

    press("/Canvas/Pause/PauseButton");
    ASSERT_TRUE(scene->paused());
    const float tweenAt = tweened;
    const float crateAt = object("/Crate").transform().position().y;
    const double clockAt = scene->time();
    EXPECT_GT(tweenAt, 0.0f);
    EXPECT_LT(crateAt, 10.0f);

    frame(60); // a whole second paused: the delayed call was due at 0.5 s
    EXPECT_EQ(tweened, tweenAt);
    EXPECT_EQ(object("/Crate").transform().position().y, crateAt);
    EXPECT_EQ(scene->time(), clockAt);
    EXPECT_FALSE(popup.clickCloseArmed());
    EXPECT_EQ(panel().alpha(), 1.0f); // the panel's own fade ran to the end

    press("/Canvas/Pause/Panel/Resume");
    EXPECT_FALSE(pause().isPaused());
    frame(40);
    EXPECT_FALSE(scene->paused());
    EXPECT_GT(tweened, tweenAt);
    EXPECT_LT(object("/Crate").transform().position().y, crateAt);
    EXPECT_TRUE(popup.clickCloseArmed());
    EXPECT_EQ(panel().alpha(), 0.0f);
}

TEST_F(PauseTest, APausedGameTakesNoInput) {
    // The pop-up closes at the next tap anywhere once armed; a tap while paused must not reach it.
    Panel& popup = component<Panel>("/Canvas/Popup");
    engine::invokeByName(popup, "InvokeClick", {});
    press("/Canvas/Pause/PauseButton");
    ASSERT_TRUE(scene->paused());
    frame(20);
    input->postTouchDown(6, {300, 300});
    input->postTouchUp(6, {300, 300});
    frame(5);
    // The pause button lies under the open panel: a press there reaches the panel, not the button.
    auto* ui = scene->system<engine::UiSystem>();
    EXPECT_NE(ui->press(object("/Canvas/Pause/PauseButton")), &object("/Canvas/Pause/PauseButton"));
    press("/Canvas/Pause/Panel/Resume");
    frame(30);
    EXPECT_TRUE(popup.object().activeInHierarchy());
    input->postTouchDown(6, {300, 300});
    input->postTouchUp(6, {300, 300});
    frame(30);
    EXPECT_FALSE(popup.object().activeInHierarchy()); // running, the same tap closes it
}

TEST_F(PauseTest, LosingTheFocusPausesAndTheBackButtonTogglesThePanel) {
    input->postFocusLost();
    frame();
    EXPECT_TRUE(scene->paused());
    input->postFocusLost(); // losing it again while paused changes nothing
    frame();
    EXPECT_TRUE(scene->paused());

    input->postKey("Escape", true);
    frame(2);
    EXPECT_FALSE(scene->paused());
    input->postKey("Escape", false);
    frame();
    input->postKey("Escape", true);
    frame();
    EXPECT_TRUE(scene->paused());
    EXPECT_TRUE(log.contains("Paused"));
}

} // namespace
