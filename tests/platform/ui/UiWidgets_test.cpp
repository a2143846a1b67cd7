// The settings panel's widgets: a slider, an on/off switch and a stepper through a few options.
#include <algorithm>
#include <string>

#include "platform/input/Input.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

namespace {

using engine::Input;
using engine::PointerEventType;

// On a 1920 x 1080 screen at canvas scale 1: the slider's track runs from x 460 to 1460 (y 500 to
// 580), the switch is centred at (960, 800), the stepper's buttons at (660, 200) and (1260, 200).
constexpr const char* kWidgets = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [
   {"name": "Group", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "CanvasGroup"}], "children": [
    {"name": "Slider", "components": [
       {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [1000, 80]}, {"type": "Image"},
       {"type": "Slider", "value": 250, "maxValue": 100, "step": 10, "fill": "./Fill", "handle": "./Handle"}],
     "children": [
       {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]},
       {"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]}, {"type": "Image"}]}]},
    {"name": "Switch", "components": [
       {"type": "RectTransform", "anchoredPosition": [0, 260], "sizeDelta": [150, 70]}, {"type": "Image"},
       {"type": "Toggle", "checkmark": "./On"}],
     "children": [{"name": "On", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Stepper", "components": [
       {"type": "RectTransform", "anchoredPosition": [0, -340], "sizeDelta": [700, 100]},
       {"type": "Stepper", "options": ["30 fps", "60 fps", "Display rate"], "index": 1,
        "label": "./Value", "previous": "./Previous", "next": "./Next"}],
     "children": [
       {"name": "Previous", "components": [{"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [100, 100]},
          {"type": "Image"}, {"type": "Button", "disabledAlpha": 0.3}]},
       {"name": "Value", "components": [{"type": "RectTransform", "sizeDelta": [400, 100]}, {"type": "Text"}]},
       {"name": "Next", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [100, 100]},
          {"type": "Image"}, {"type": "Button", "disabledAlpha": 0.3}]}]}
   ]}]}]})";

// Touches are posted to the Input first and reach the widgets only when frame() runs, so each test
// posts, runs a frame and then looks.
class UiWidgetsTest : public testsupport::SceneFixture {
protected:
    // The Input is set in the context before the scene loads. The context takes ownership of it;
    // the pointer kept here is only for posting to. One frame then runs, so a test starts on
    // widgets that have already been through a step.
    void SetUp() override {
        input = context.set(std::make_unique<Input>());
        load(kWidgets);
        frame();
    }
    void frame() {
        input->beginFrame();
        step();
    }
    // Down and up go in separate frames, so the widget sees a press and then a lift. Passing
    // another point as upAt makes a press that is let go elsewhere.
    void tap(glm::vec2 at, glm::vec2 upAt) {
        input->postTouchDown(0, at);
        frame();
        input->postTouchUp(0, upAt);
        frame();
    }
    engine::Slider& slider() { return component<engine::Slider>("/Canvas/Group/Slider"); }
    // The opacity the UI draws the shape centred at a screen point (pixels, y up) with.
    float drawnAlpha(glm::vec2 centre) {
        // Draws nothing and only measures. Each batch of triangles is boxed, and when the box's
        // middle lies within a pixel of the wanted point its highest vertex alpha is kept; a later
        // match replaces an earlier one. With no match alpha stays -1, which equals no expected
        // opacity, so a shape that was not drawn fails the test.
        struct DrawCalls : engine::Draw2D {
            glm::vec2 centre{0.0f};
            float alpha = -1.0f;
            glm::ivec2 screenSize() const override { return {1920, 1080}; }
            void triangles(const engine::Vertex2D* v, std::size_t count, const engine::Texture*) override {
                // The bounds start inside out so that the first vertex sets both.
                glm::vec2 lo(1e9f), hi(-1e9f);
                float a = 0.0f;
                for (std::size_t i = 0; i < count; ++i) {
                    lo = glm::min(lo, v[i].pos);
                    hi = glm::max(hi, v[i].pos);
                    a = std::max(a, v[i].colour.a);
                }
                if (glm::length((lo + hi) * 0.5f - centre) < 1.0f) alpha = a;
            }
            void text(std::string_view, glm::vec2, float, glm::vec4) override {}
            glm::vec2 measureText(std::string_view, float h) const override { return {h, h}; }
        } draw;
        // The tests give points with y up, while the drawn vertices count y down from the top:
        // (660, 200) is looked for at (660, 880).
        draw.centre = {centre.x, 1080.0f - centre.y};
        scene->system<engine::UiSystem>()->drawOverlay(draw);
        return draw.alpha;
    }
    Input* input = nullptr;
};

TEST_F(UiWidgetsTest, ASliderFollowsItsOwnFingerWithinItsRangeOnWholeSteps) {
    engine::Slider& s = slider();
    EXPECT_EQ(s.value(), 100.0f) << "a stored value beyond the range is read as its end";
    int changes = 0;
    s.onValueChanged.addListener([&] { ++changes; });
    // The last two fields are what must hold after the row's frame; changes is a running total,
    // not the row's own number of calls.
    struct Step {
        const char* what;
        int finger;
        PointerEventType type;
        float x;
        float value;
        int changes;
    };
    using T = PointerEventType;
    // The track's 1000 pixels cover 0 to 100, so x 790 is 33 and rounds to 30 on steps of 10.
    // Moving to 800 gives 34, still 30, so the listener is not called. Lifting at 1130 gives 67,
    // which rounds to 70. The rows build on each other: finger 0 holds the slider from the first
    // to the lift, so finger 1 must change nothing.
    const Step steps[] = {
        {"down a third of the way", 0, T::Down, 790, 30, 1},
        {"dragged on within the same step", 0, T::Move, 800, 30, 1},
        {"dragged past the right end", 0, T::Move, 1700, 100, 2},
        {"a second finger down on the slider", 1, T::Down, 500, 100, 2},
        {"the second finger moves", 1, T::Move, 600, 100, 2},
        {"the second finger lifts", 1, T::Up, 600, 100, 2},
        {"dragged past the left end", 0, T::Move, 100, 0, 3},
        {"lifted at 67", 0, T::Up, 1130, 70, 4},
        {"a finger moving over it afterwards", 1, T::Move, 900, 70, 4},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        const glm::vec2 at(st.x, 540);
        if (st.type == T::Down) input->postTouchDown(st.finger, at);
        if (st.type == T::Move) input->postTouchMove(st.finger, at);
        if (st.type == T::Up) input->postTouchUp(st.finger, at);
        frame();
        EXPECT_EQ(s.value(), st.value);
        EXPECT_EQ(changes, st.changes);
    }
    // Value 70 of 100 puts both the fill's right edge and the handle at 0.7 of the track.
    EXPECT_FLOAT_EQ(component<engine::RectTransform>("/Canvas/Group/Slider/Fill").anchorMax().x, 0.7f);
    EXPECT_FLOAT_EQ(component<engine::RectTransform>("/Canvas/Group/Slider/Handle").anchorMin().x, 0.7f);

    // 42 lands on the step 40, and the listener is not called. Setting 40 again through the
    // notifying call then finds nothing to change.
    s.setValueWithoutNotify(42);
    EXPECT_EQ(s.value(), 40.0f);
    EXPECT_EQ(changes, 4);
    s.setValue(40);
    EXPECT_EQ(changes, 4) << "setting the value it has is no change";
}

TEST_F(UiWidgetsTest, AWidgetUnderAGroupThatTakesNoInputStaysAsItIs) {
    // The slider must stay at its starting 100. Had the drag been taken, x 700 would read 24 and
    // leave the slider at 20.
    component<engine::CanvasGroup>("/Canvas/Group").setInteractable(false);
    frame();
    input->postTouchDown(0, {500, 540});
    frame();
    input->postTouchMove(0, {700, 540});
    frame();
    input->postTouchUp(0, {700, 540});
    frame();
    EXPECT_EQ(slider().value(), 100.0f);
    tap({960, 800}, {960, 800});
    EXPECT_FALSE(component<engine::Toggle>("/Canvas/Group/Switch").isOn());
}

TEST_F(UiWidgetsTest, ASwitchFlipsOnAClickAndShowsItsCheckmarkWhileOn) {
    engine::Toggle& t = component<engine::Toggle>("/Canvas/Group/Switch");
    engine::Object& mark = object("/Canvas/Group/Switch/On");
    // The scene does not mark the checkmark inactive, so it is the switch, starting off, that
    // hides it during SetUp.
    EXPECT_FALSE(mark.activeSelf());
    int changes = 0;
    t.onValueChanged.addListener([&] { ++changes; });
    tap({960, 800}, {960, 800});
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(mark.activeSelf());
    tap({960, 800}, {1400, 800}); // lifted away: no click
    EXPECT_TRUE(t.isOn());
    // Off the centre but still inside the switch, which covers x 885 to 1035 and y 765 to 835.
    tap({1000, 790}, {1000, 790});
    EXPECT_FALSE(t.isOn());
    EXPECT_FALSE(mark.activeSelf());
    // Three taps but two flips, as the tap that was lifted away does not count.
    EXPECT_EQ(changes, 2);
    // The checkmark must follow a silent change too; only the listener is left out.
    t.setIsOnWithoutNotify(true);
    EXPECT_TRUE(mark.activeSelf());
    EXPECT_EQ(changes, 2);
}

TEST_F(UiWidgetsTest, AStepperStepsThroughItsOptionsAndStopsAtEitherEnd) {
    engine::Stepper& st = component<engine::Stepper>("/Canvas/Group/Stepper");
    engine::Text& label = component<engine::Text>("/Canvas/Group/Stepper/Value");
    engine::Button& previous = component<engine::Button>("/Canvas/Group/Stepper/Previous");
    engine::Button& next = component<engine::Button>("/Canvas/Group/Stepper/Next");
    // The text object has no text in the scene, so the label was filled in from option 1.
    EXPECT_EQ(label.text(), "60 fps");
    int changes = 0;
    st.onValueChanged.addListener([&] { ++changes; });
    const glm::vec2 left(660, 200), right(1260, 200);
    struct Step {
        glm::vec2 press;
        int index;
        const char* label;
        int changes;
    };
    // The second press at each end lands on a button that is no longer interactable, so index,
    // label and change count all repeat the row before.
    const Step steps[] = {
        {right, 2, "Display rate", 1}, {right, 2, "Display rate", 1}, {left, 1, "60 fps", 2},
        {left, 0, "30 fps", 3},        {left, 0, "30 fps", 3},
    };
    for (const Step& s : steps) {
        tap(s.press, s.press);
        EXPECT_EQ(st.index(), s.index);
        EXPECT_EQ(label.text(), s.label);
        EXPECT_EQ(changes, s.changes);
        EXPECT_EQ(previous.interactable(), s.index > 0);
        EXPECT_EQ(next.interactable(), s.index < 2);
        // The arrow with nothing beyond it looks switched off; the other as it is.
        EXPECT_FLOAT_EQ(drawnAlpha(left), s.index > 0 ? 1.0f : 0.3f);
        EXPECT_FLOAT_EQ(drawnAlpha(right), s.index < 2 ? 1.0f : 0.3f);
    }
    // An index past the end is brought back to the last option, 2, and the listener is not called.
    st.setIndexWithoutNotify(7);
    EXPECT_EQ(st.index(), 2);
    EXPECT_EQ(changes, 3);
}

} // namespace
