/*
 * Loads small JSON scenes and drives them with posted touches, mouse events or direct presses,
 * checking which button takes the click and where elements end up on the screen. A test loads its
 * scene first, then attaches listeners that append the clicked button's path to a shared list,
 * then sends input and compares the list. Posted input is seen once a frame has run, while a press
 * made through the UI system is checked straight after the call. The last tests leave clicks aside
 * and compare screen rectangles and anchored positions with values worked out by hand.
 */
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

namespace {

using engine::Button;
using engine::Input;
using engine::PointerEventType;
using engine::RectTransform;
using engine::UiSystem;

// A 1920 x 1080 canvas at scale 1 with two overlapping buttons: Under (drawn first) and Over on top
// of it, each inside its own panel. Pointers at the screen centre hit both.
std::string twoButtons(const std::string& overPanelComponents, const std::string& overFields,
                       const std::string& underPanelExtra = "",
                       const std::string& overImage = "{\"type\": \"Image\"}") {
    // The arguments are pasted into the JSON as they stand, so each must bring its own commas:
    // overPanelComponents starts with one, since it follows the panel's RectTransform, while
    // overFields and underPanelExtra end with one, since "components" comes next. overImage is a
    // bare component, with the commas already around it. An empty string leaves valid JSON in the
    // first three places, but not for overImage.
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
      "children": [
        {"name": "UnderPanel", )" +
           underPanelExtra +
           R"( "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
         "children": [{"name": "Under", "components": [
            {"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"}, {"type": "Button"}]}]},
        {"name": "OverPanel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})" +
           overPanelComponents + R"(],
         "children": [{"name": "Over", )" +
           overFields + R"( "components": [
            {"type": "RectTransform", "sizeDelta": [200, 100]}, )" +
           overImage + R"(, {"type": "Button"}]}]}
      ]}]})";
}

// Holds the input source and the click record that the tests share. The Input is put in the
// context on construction, before a test body can load a scene. The input pointer does not own it,
// because the unique_ptr is handed to the context.
class UiTest : public testsupport::SceneFixture {
protected:
    UiTest() { input = context.set(std::make_unique<Input>()); }

    UiSystem& ui() { return *scene->system<UiSystem>(); }

    // Counts clicks of each named button through code listeners.
    void listen(const std::vector<std::string>& paths) {
        // Call this after load, because the buttons are looked up in the scene by path. The path
        // is captured by value, so the listener does not depend on the vector passed in.
        for (const std::string& p : paths)
            component<Button>(p).onClick.addListener([this, p] { clicks.push_back(p); });
    }

    // Posts the down and the up before a single frame, so a click has to come out even when both
    // arrive in the same frame.
    void tap(glm::vec2 at, int id = 0) {
        input->postTouchDown(id, at);
        input->postTouchUp(id, at);
        frame();
    }
    // The input frame begins before the scene steps, so that the step works on the events posted
    // since the last frame.
    void frame() {
        input->beginFrame();
        step();
    }

    Input* input = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UiTest, TheTopmostElementThatTakesPointersGetsTheClick) {
    struct Case {
        const char* what;
        std::string overPanel, overFields, overImage;
        const char* expected; // path of the button clicked, or "" for none
    };
    const std::string image = R"({"type": "Image"})";
    // The group cases change one setting at a time: alpha 0 alone still takes pointers, and not
    // interactable alone still blocks them. It takes both together to let the tap reach Under.
    const std::vector<Case> cases = {
        {"plain: the later sibling is on top", "", "", image, "/Canvas/OverPanel/Over"},
        {"group not blocking input lets pointers through",
         R"(, {"type": "CanvasGroup", "blocksRaycasts": false})", "", image, "/Canvas/UnderPanel/Under"},
        {"faded-out group that is not interactable lets pointers through",
         R"(, {"type": "CanvasGroup", "alpha": 0, "interactable": false})", "", image,
         "/Canvas/UnderPanel/Under"},
        {"faded-out but interactable group still takes pointers", R"(, {"type": "CanvasGroup", "alpha": 0})",
         "", image, "/Canvas/OverPanel/Over"},
        {"visible group that is not interactable blocks without clicking",
         R"(, {"type": "CanvasGroup", "interactable": false})", "", image, ""},
        {"a disabled group does not count",
         R"(, {"type": "CanvasGroup", "enabled": false, "blocksRaycasts": false})", "", image,
         "/Canvas/OverPanel/Over"},
        {"an inactive element is not hit", "", R"("active": false,)", image, "/Canvas/UnderPanel/Under"},
        {"an element shrunk to nothing is not hit", "", R"("transform": {"scale": [0, 0, 0]},)", image,
         "/Canvas/UnderPanel/Under"},
        {"an image that is not a raycast target is not hit", "", "",
         R"({"type": "Image", "raycastTarget": false})", "/Canvas/UnderPanel/Under"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(twoButtons(c.overPanel, c.overFields, "", c.overImage));
        // The list outlives each loaded scene, so clicks from the previous case must be dropped
        // here.
        clicks.clear();
        listen({"/Canvas/UnderPanel/Under", "/Canvas/OverPanel/Over"});
        tap({960, 540});
        // An empty path means no click is expected. The message with clicks.front() is evaluated
        // only when the check fails, so it never reads from an empty list.
        if (*c.expected)
            EXPECT_EQ(clicks, std::vector<std::string>{c.expected});
        else
            EXPECT_TRUE(clicks.empty()) << clicks.front();
    }
}

TEST_F(UiTest, AButtonUnderAnInactiveObjectGetsNothing) {
    // Over is switched off itself and Under through its panel, so nothing at the centre can take
    // the tap.
    load(twoButtons("", R"("active": false,)", R"("active": false,)"));
    listen({"/Canvas/UnderPanel/Under"});
    tap({960, 540});
    EXPECT_EQ(ui().press(object("/Canvas/UnderPanel/Under")), nullptr);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiTest, PressByObjectGoesThroughTheSameRouting) {
    load(twoButtons("", ""));
    listen({"/Canvas/UnderPanel/Under", "/Canvas/OverPanel/Over"});
    EXPECT_EQ(ui().press(object("/Canvas/OverPanel/Over")), &object("/Canvas/OverPanel/Over"));
    // Under's centre is covered by Over, so a tap there lands on Over, as a finger would.
    EXPECT_EQ(ui().press(object("/Canvas/UnderPanel/Under")), &object("/Canvas/OverPanel/Over"));
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(clicks, (std::vector<std::string>{"/Canvas/OverPanel/Over", "/Canvas/OverPanel/Over"}));
}

TEST_F(UiTest, AClickNeedsTheDownAndTheUpOnTheSameButton) {
    load(twoButtons("", ""));
    listen({"/Canvas/UnderPanel/Under", "/Canvas/OverPanel/Over"});
    // Under is 400 wide and spans x 760 to 1160, Over is 200 wide and spans 860 to 1060, so x =
    // 1110 lies on Under alone.
    const glm::vec2 onOver(960, 540), onUnderOnly(960 + 150, 540), nowhere(50, 50);

    // Pressed on Under and released on Over: neither button had both halves, so neither is
    // clicked.
    input->postTouchDown(0, onUnderOnly);
    frame();
    input->postTouchMove(0, onOver);
    input->postTouchUp(0, onOver);
    frame();
    EXPECT_TRUE(clicks.empty());

    // Dragging off and back on before letting go still clicks.
    input->postMouseMove(onOver);
    input->postMouseButton(0, true);
    input->postMouseMove(nowhere);
    frame();
    input->postMouseMove(onOver);
    input->postMouseButton(0, false);
    frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"/Canvas/OverPanel/Over"});

    clicks.clear();
    // Released away from the button it went down on, so the press is dropped.
    input->postTouchDown(1, onOver);
    frame();
    input->postTouchMove(1, nowhere);
    input->postTouchUp(1, nowhere);
    frame();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiTest, ClickListenersRunAfterSceneBindingsAndNotWhileNotInteractable) {
    load(R"({"objects": [
        {"name": "Flag"},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Go", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "/Flag", "type": "Object", "method": "SetActive", "arg": false}]}]}]}]})");
    Button& go = component<Button>("/Canvas/Go");
    std::vector<bool> flagActiveSeenByListener;
    // Records the flag as the listener finds it. The scene's binding switches it off, so a
    // recorded false proves that the binding had already run.
    go.onClick.addListener([&] { flagActiveSeenByListener.push_back(object("/Flag").activeSelf()); });
    ui().press(object("/Canvas/Go"));
    EXPECT_EQ(flagActiveSeenByListener, std::vector<bool>{false});

    // Switched on again so that a binding which still ran would show. With the button not
    // interactable, the flag stays on and the listener's count stays at one.
    object("/Flag").setActive(true);
    go.setInteractable(false);
    ui().press(object("/Canvas/Go"));
    EXPECT_TRUE(object("/Flag").activeSelf());
    EXPECT_EQ(flagActiveSeenByListener.size(), 1u);
}

TEST_F(UiTest, CodeCanListenToAButtonTheSceneGaveNoBindings) {
    load(twoButtons("", ""));
    EXPECT_TRUE(component<Button>("/Canvas/OverPanel/Over").onClick.isSet());
}

TEST_F(UiTest, LayoutPlacesElementsByAnchorsPivotAndCanvasScale) {
    // Set before the load, and no frame is stepped before the rectangles are read, so they must
    // already be right for this screen size.
    input->setScreenSize({1280, 720});
    load(
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}],
      "children": [
        {"name": "TopLeft", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
           "pivot": [0, 1], "anchoredPosition": [30, -60], "sizeDelta": [300, 150]}]},
        {"name": "Stretch", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5],
           "sizeDelta": [-60, -30]}],
         "children": [{"name": "Scaled", "transform": {"scale": [2, 2, 1]},
           "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
              "sizeDelta": [100, 50]}]}]}
      ]}]})");
    // Expected rectangles are in screen pixels with y upwards. TopLeft: the offset (30, -60)
    // becomes (20, -40) from the corner (0, 720), and 300 x 150 becomes 200 x 100, hanging down
    // and right from its top-left pivot. Stretch: its anchors span 1280 x 360, and the size delta
    // (-60, -30) takes off 40 x 20, half at each side, giving (20, 10) to (1260, 350).
    struct Case {
        const char* path;
        glm::vec2 min, max;
    };
    // Scale 720 / 1080 = 2/3: the canvas is 1920 x 1080 units on a 1280 x 720 screen.
    const Case cases[] = {
        {"/Canvas/TopLeft", {20, 720 - 40 - 100}, {20 + 200, 720 - 40}},
        {"/Canvas/Stretch", {20, 10}, {1260, 350}},
        // Pinned at its parent's top-right corner by its own top-right, twice as big.
        {"/Canvas/Stretch/Scaled", {1260 - 2 * 100 * 2.0f / 3.0f, 350 - 2 * 50 * 2.0f / 3.0f}, {1260, 350}},
    };
    for (const Case& c : cases) {
        const auto r = component<RectTransform>(c.path).screenRect();
        EXPECT_NEAR(r.min.x, c.min.x, 1e-3f) << c.path;
        EXPECT_NEAR(r.min.y, c.min.y, 1e-3f) << c.path;
        EXPECT_NEAR(r.max.x, c.max.x, 1e-3f) << c.path;
        EXPECT_NEAR(r.max.y, c.max.y, 1e-3f) << c.path;
    }
}

TEST_F(UiTest, MovingTheTransformMovesTheElementAndItsAnchoredPosition) {
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [{"type": "RectTransform", "anchoredPosition": [100, 0]}]}]}]})");
    RectTransform& panel = component<RectTransform>("/Canvas/Panel");
    // The panel is anchored at the canvas centre, so its x is 960 + 100.
    EXPECT_NEAR(panel.screenRect().centre().x, 1060, 1e-3f);
    scene->tweens().moveLocal(panel.transform(), {-200, 50, 0}, 0.1);
    // Runs longer than the 0.1 second tween, so the move has finished and its end values can be
    // compared.
    stepSeconds(0.2);
    EXPECT_NEAR(panel.anchoredPosition().x, -200, 1e-3f);
    EXPECT_NEAR(panel.anchoredPosition().y, 50, 1e-3f);
    // Laid out explicitly before the rectangle is read: 960 - 200 = 760. The anchored position set
    // next is checked with no layout call in between, so the setter alone must bring the centre's
    // y back from 590 to 540.
    ui().layout();
    EXPECT_NEAR(panel.screenRect().centre().x, 760, 1e-3f);
    panel.setAnchoredPosition({0, 0});
    EXPECT_NEAR(panel.screenRect().centre().y, 540, 1e-3f);
}

} // namespace
