/*
 * Exercises the on-screen controls in canvas scenes loaded from JSON. Input goes in as posted
 * touches and keys, which take effect when the fixture runs a frame; output is read from the
 * components or from a recording of the draw calls that the UI system makes. Touch and layout
 * positions have y running up from the bottom of the screen, while drawn positions have y running
 * down from the top, so expected values depend on which side they are taken from.
 */
#include <cmath>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

namespace {

using engine::Image;
using engine::Input;
using engine::Joystick;

// The context owns the Input; the pointer kept here is for posting events. It is set up in the
// constructor, so it is in place before a test loads its scene.
class UiControlsTest : public testsupport::SceneFixture {
protected:
    UiControlsTest() { input = context.set(std::make_unique<Input>()); }
    void frame() {
        // The input frame has to begin before the scene steps, so that the step sees what was
        // posted since the last one.
        input->beginFrame();
        step();
    }
    Input* input = nullptr;
};

// The base is centred at (300, 300) on a 1920 x 1080 screen (canvas scale 1), with a 100-unit range.
constexpr const char* joystickScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [{"name": "Joy", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 300],
       "sizeDelta": [250, 250]},
      {"type": "Image"}, {"type": "Joystick", "handleRange": 100}],
    "children": [{"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image"}]}]},
   {"name": "Elsewhere", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
       "anchoredPosition": [-300, 300], "sizeDelta": [400, 400]}, {"type": "Image"}]}]}]})";

TEST_F(UiControlsTest, JoystickFollowsItsOwnFingerOnly) {
    load(joystickScene);
    Joystick& joy = component<Joystick>("/Canvas/Joy");
    // Each component of a unit vector along a diagonal, about 0.707.
    const float d = std::sqrt(0.5f);
    // One event, and what the joystick should report after the frame that handles it.
    struct Step {
        const char* what;
        int finger;
        engine::PointerEventType type;
        glm::vec2 at;
        glm::vec2 direction;
        bool pressed;
    };
    using T = engine::PointerEventType;
    // The rows build on each other, since the joystick keeps its state between them; moving or
    // dropping a row changes what the later ones should give. Deflection is the offset from the
    // centre divided by the range of 100: (350, 300) gives 0.5 to the right. Offsets longer than
    // the range are cut to length 1 with their direction kept, so (-200, -200) becomes (-d, -d).
    const Step steps[] = {
        {"untouched", -1, T::Move, {}, {0, 0}, false},
        {"down at the centre", 0, T::Down, {300, 300}, {0, 0}, true},
        {"half way right", 0, T::Move, {350, 300}, {0.5f, 0}, true},
        {"at the edge, up", 0, T::Move, {300, 400}, {0, 1}, true},
        {"beyond the edge, down-left", 0, T::Move, {100, 100}, {-d, -d}, true},
        {"far beyond, left", 0, T::Move, {-500, 300}, {-1, 0}, true},
        {"second finger down elsewhere", 1, T::Down, {1500, 500}, {-1, 0}, true},
        {"second finger moves", 1, T::Move, {1200, 700}, {-1, 0}, true},
        {"second finger on the joystick", 2, T::Down, {310, 300}, {-1, 0}, true},
        {"second finger lifts", 1, T::Up, {1200, 700}, {-1, 0}, true},
        {"third finger lifts over the joystick", 2, T::Up, {310, 300}, {-1, 0}, true},
        {"own finger back near the centre", 0, T::Move, {290, 310}, {-0.1f, 0.1f}, true},
        {"own finger lifts", 0, T::Up, {290, 310}, {0, 0}, false},
        {"a finger moving over it afterwards", 1, T::Move, {330, 300}, {0, 0}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Finger -1 posts nothing, which checks the state before any touch.
        if (s.finger >= 0) {
            if (s.type == T::Down) input->postTouchDown(s.finger, s.at);
            if (s.type == T::Move) input->postTouchMove(s.finger, s.at);
            if (s.type == T::Up) input->postTouchUp(s.finger, s.at);
        }
        frame();
        EXPECT_NEAR(joy.horizontal(), s.direction.x, 1e-4f);
        EXPECT_NEAR(joy.vertical(), s.direction.y, 1e-4f);
        EXPECT_LE(glm::length(joy.direction()), 1.0f + 1e-5f);
        // The public field and the method must agree after each event.
        EXPECT_EQ(joy.joypressed, s.pressed);
        EXPECT_EQ(joy.pressed(), s.pressed);
    }
}

TEST_F(UiControlsTest, JoystickHandleShowsTheDeflection) {
    load(joystickScene);
    input->postTouchDown(0, {300, 300});
    // Press and move arrive in the same frame and both count. The finger is 300 units from the
    // centre, but the handle stops at the range of 100.
    input->postTouchMove(0, {600, 300});
    frame();
    EXPECT_NEAR(component<engine::RectTransform>("/Canvas/Joy/Handle").anchoredPosition().x, 100.0f, 1e-3f);
    input->postTouchUp(0, {600, 300});
    frame();
    // Letting go brings the handle back to the centre, wherever the finger was.
    EXPECT_NEAR(component<engine::RectTransform>("/Canvas/Joy/Handle").anchoredPosition().x, 0.0f, 1e-3f);
}

TEST_F(UiControlsTest, JoystickReadsKeysAndScriptsWhileNoFingerHoldsIt) {
    load(joystickScene);
    Joystick& joy = component<Joystick>("/Canvas/Joy");
    input->postKey("W", true);
    frame();
    // A key deflects the joystick without pressing it: pressed tells of a finger, not of movement.
    EXPECT_EQ(joy.direction(), glm::vec2(0, engine::Input::kKeyDeflection));
    EXPECT_FALSE(joy.pressed());

    input->setJoystickOverride(glm::vec2(3, 4));
    // The override (3, 4) has length 5 and is brought down to 1. It shows at once, with no frame
    // in between.
    EXPECT_NEAR(glm::length(joy.direction()), 1.0f, 1e-5f);

    input->postTouchDown(0, {350, 300});
    frame();
    // The key is still down and the override still set, yet the finger's 50 of 100 units decide
    // the direction.
    EXPECT_EQ(joy.direction(), glm::vec2(0.5f, 0)) << "a finger on the joystick wins";
}

TEST_F(UiControlsTest, JoystickLetsGoWhenSwitchedOff) {
    load(joystickScene);
    Joystick& joy = component<Joystick>("/Canvas/Joy");
    input->postTouchDown(0, {350, 300});
    frame();
    ASSERT_TRUE(joy.pressed());
    // The finger is never lifted and no frame follows, so switching the object off must itself
    // clear both the press and the direction.
    object("/Canvas/Joy").setActive(false);
    EXPECT_FALSE(joy.pressed());
    EXPECT_EQ(joy.direction(), glm::vec2(0, 0));
}

TEST_F(UiControlsTest, FillAmountStaysWithinZeroToOne) {
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Ring", "components": [{"type": "RectTransform"},
           {"type": "Image", "fillAmount": 2.5, "fillMethod": "radial"}]}]}]})");
    Image& ring = component<Image>("/Canvas/Ring");
    // The value of 2.5 from the scene is limited just as one given to the setter is.
    EXPECT_EQ(ring.fillAmount(), 1.0f);
    EXPECT_EQ(ring.fillMethod(), engine::FillMethod::Radial);
    // NaN needs its own case because ordering comparisons with it are false, so a limit built on
    // them can let it through. It has to end as 0.
    const std::pair<float, float> cases[] = {{0.4f, 0.4f}, {-0.5f, 0.0f}, {1.0001f, 1.0f}, {NAN, 0.0f}};
    for (auto [set, expected] : cases) {
        ring.setFillAmount(set);
        EXPECT_EQ(ring.fillAmount(), expected) << set;
    }
}

TEST_F(UiControlsTest, UnknownFillMethodsAndAlignmentsAreSceneErrors) {
    const std::string bad[] = {R"({"type": "Image", "fillMethod": "diagonal"})",
                               R"({"type": "Text", "alignment": "middle"})"};
    for (const std::string& component : bad) {
        // Each fragment is spliced in as the second component of W, after a valid RectTransform,
        // so the fragment is what the loader objects to.
        const std::string errors =
            loadErrors(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [{"name": "W", "components": [{"type": "RectTransform"}, )" +
                       component + "]}]}]}");
        // The error must give the object's full path, not just the bad word.
        EXPECT_NE(errors.find("/Canvas/W"), std::string::npos) << errors;
    }
}

// Records what the UI draws, for checking placement and colour without a window.
class RecordingDraw : public engine::Draw2D {
public:
    // One draw call, either triangles or text; the other kind's member stays empty. For triangles,
    // topLeft and colour are those of the first vertex, whichever corner that is.
    struct Call {
        std::vector<engine::Vertex2D> vertices;
        std::string text;
        glm::vec2 topLeft{0.0f};
        glm::vec4 colour{0.0f};
    };
    // A fixed size puts the screen's centre at (960, 540), from which the expected positions below
    // are worked out.
    glm::ivec2 screenSize() const override { return {1920, 1080}; }
    void triangles(const engine::Vertex2D* v, std::size_t count, const engine::Texture*) override {
        // Copies the vertices, so the recording stays usable after the caller's array is gone.
        // There must be at least one vertex, as the first is read.
        calls.push_back({std::vector<engine::Vertex2D>(v, v + count), {}, v[0].pos, v[0].colour});
    }
    void text(std::string_view utf8, glm::vec2 topLeft, float, glm::vec4 colour) override {
        calls.push_back({{}, std::string(utf8), topLeft, colour});
    }
    // Every character is half the pixel height wide.
    glm::vec2 measureText(std::string_view utf8, float pixelHeight) const override {
        // Counts bytes, which equals characters for the plain ASCII labels used here. At 20
        // pixels, a letter is 10 wide.
        return {static_cast<float>(utf8.size()) * pixelHeight * 0.5f, pixelHeight};
    }
    std::vector<Call> calls;
};

TEST_F(UiControlsTest, DrawingFlipsToScreenRowsAndMultipliesGroupAlpha) {
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Outer", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "alpha": 0.5}], "children": [
          {"name": "Inner", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "alpha": 0.5}], "children": [
            {"name": "Box", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
               "pivot": [0, 1], "sizeDelta": [100, 40]}, {"type": "Image", "colour": [1, 0, 0, 0.8]}]}]}]},
        {"name": "Hidden", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "alpha": 0}, {"type": "Image"}]}]}]})");
    RecordingDraw draw;
    // Layout needs no frame first: drawing straight after loading already gives final positions.
    scene->system<engine::UiSystem>()->drawOverlay(draw);
    ASSERT_EQ(draw.calls.size(), 1u) << "a group at alpha 0 draws nothing";
    // Inner is 100 x 100 at the screen centre; Box hangs from its top-left corner.
    EXPECT_EQ(draw.calls[0].topLeft, glm::vec2(910, 490));
    // The two nested groups multiply to 0.25, giving 0.2 with the image's own alpha. Red stays at
    // 1, so the group alpha is not multiplied into the colour.
    EXPECT_NEAR(draw.calls[0].colour.a, 0.8f * 0.25f, 1e-6f);
    EXPECT_EQ(draw.calls[0].colour.r, 1.0f);
}

TEST_F(UiControlsTest, TextWrapsAtWordsAndAligns) {
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
           {"type": "Text", "text": "one two three", "fontSize": 20, "alignment": "upperRight"}]}]}]})");
    RecordingDraw draw;
    scene->system<engine::UiSystem>()->drawOverlay(draw);
    // "one two" is 70 pixels wide and fits; "one two three" (130) would not.
    ASSERT_EQ(draw.calls.size(), 2u);
    EXPECT_EQ(draw.calls[0].text, "one two");
    EXPECT_EQ(draw.calls[1].text, "three");
    EXPECT_NEAR(draw.calls[0].topLeft.x, 910 + 100 - 70, 1e-3f);
    EXPECT_NEAR(draw.calls[0].topLeft.y, 490, 1e-3f);
    // Checks that the second line is lower, without fixing the line spacing.
    EXPECT_GT(draw.calls[1].topLeft.y, draw.calls[0].topLeft.y);
}

// The box's bounds in screen pixels and its red, from what was drawn for it.
struct Drawn {
    // Starts inside out, so that the first vertex replaces both bounds. A call without vertices,
    // such as text, would leave them that way.
    glm::vec2 min{1e9f}, max{-1e9f};
    float red = 0.0f;
};
Drawn bounds(const RecordingDraw::Call& call) {
    Drawn d;
    for (const engine::Vertex2D& v : call.vertices) {
        d.min = glm::min(d.min, v.pos);
        d.max = glm::max(d.max, v.pos);
        // Keeps the strongest red, so a shaded image shows its shade here.
        d.red = std::max(d.red, v.colour.r);
    }
    return d;
}

TEST_F(UiControlsTest, AHeldButtonLooksPressedWhileTheFingerIsOnIt) {
    // A 200 x 100 button at the screen centre, its label on it; a second one that is switched off.
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Go", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
           {"type": "Image", "colour": [1, 1, 1, 1], "cornerRadius": 20}, {"type": "Button", "pressedScale": 0.9, "pressedShade": 0.5}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
           "sizeDelta": [0, 0]}, {"type": "Text", "text": "Go", "fontSize": 40, "alignment": "upperLeft"}]}]},
        {"name": "Off", "components": [{"type": "RectTransform", "anchoredPosition": [500, 0], "sizeDelta": [200, 100]},
           {"type": "Image"}, {"type": "Button", "interactable": false}]}]}]})");
    // Draws the scene afresh on each use, so recordings taken before and after an event can be
    // compared.
    auto drawn = [&] {
        RecordingDraw draw;
        scene->system<engine::UiSystem>()->drawOverlay(draw);
        return draw;
    };
    const glm::vec2 centre(960, 540);
    const RecordingDraw idle = drawn();
    // The calls come in scene order: the first button's image, its label, then the switched-off
    // button's image.
    ASSERT_EQ(idle.calls.size(), 3u);
    const Drawn up = bounds(idle.calls[0]);
    EXPECT_NEAR(up.max.x - up.min.x, 201.0f, 0.01f) << "half a pixel of soft edge each side";
    EXPECT_EQ(up.red, 1.0f);

    input->postTouchDown(0, centre);
    // A second finger holds the switched-off button, 500 to the right, during the same frame.
    input->postTouchDown(1, centre + glm::vec2(500, 0));
    frame();
    const RecordingDraw held = drawn();
    const Drawn down = bounds(held.calls[0]);
    // The soft edge shrinks too: 201 becomes 180.9.
    EXPECT_NEAR(down.max.x - down.min.x, (up.max.x - up.min.x) * 0.9f, 0.01f);
    EXPECT_NEAR((down.min.x + down.max.x) * 0.5f, centre.x, 0.01f) << "it shrinks about its centre";
    EXPECT_NEAR(down.red, 0.5f, 1e-6f);
    // The label shrinks and darkens with it.
    EXPECT_NEAR(held.calls[1].topLeft.x, centre.x - 100 * 0.9f, 0.01f);
    EXPECT_NEAR(held.calls[1].colour.r, 0.5f, 1e-6f);
    EXPECT_EQ(bounds(held.calls[2]).red, 1.0f) << "a button that cannot be pressed does not look it";

    // Slid off, it would not click and does not look pressed; back on, it does again.
    input->postTouchMove(0, centre + glm::vec2(0, 300));
    frame();
    EXPECT_EQ(bounds(drawn().calls[0]).red, 1.0f);
    // 50 to the side lies within the half-width, even at the shrunken 90.
    input->postTouchMove(0, centre + glm::vec2(50, 0));
    frame();
    EXPECT_NEAR(bounds(drawn().calls[0]).red, 0.5f, 1e-6f);
    input->postTouchUp(0, centre + glm::vec2(50, 0));
    frame();
    EXPECT_EQ(bounds(drawn().calls[0]).red, 1.0f);
}

} // namespace

namespace {

// The texture coordinate drawn at the left and at the right edge of what was drawn.
glm::vec2 uvAtLeftAndRight(const RecordingDraw::Call& call) {
    // Needs at least one vertex. The result is not a texture coordinate pair: x is the horizontal
    // coordinate at the left edge and y the one at the right edge.
    const engine::Vertex2D* left = &call.vertices[0];
    const engine::Vertex2D* right = &call.vertices[0];
    for (const engine::Vertex2D& v : call.vertices) {
        if (v.pos.x < left->pos.x) left = &v;
        if (v.pos.x > right->pos.x) right = &v;
    }
    return {left->uv.x, right->uv.x};
}

TEST_F(UiControlsTest, AMirroredImageRunsItsTextureFromRightToLeftInTheSamePlace) {
    // Square and round, plain and mirrored: a round hand button's icon is the case that ships.
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Plain", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"}]},
        {"name": "Mirrored", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image", "flipX": true}]},
        {"name": "Round", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image", "cornerRadius": 50}]},
        {"name": "RoundMirrored", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
           {"type": "Image", "cornerRadius": 50, "flipX": true}]}]}]})");
    RecordingDraw draw;
    scene->system<engine::UiSystem>()->drawOverlay(draw);
    ASSERT_EQ(draw.calls.size(), 4u);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "round" : "square");
        // Calls come in the order of the scene: plain, mirrored, round, round mirrored. So pass 0
        // compares calls 0 and 1, and pass 1 compares 2 and 3.
        const RecordingDraw::Call& plain = draw.calls[2 * round];
        const RecordingDraw::Call& mirrored = draw.calls[2 * round + 1];
        const glm::vec2 p = uvAtLeftAndRight(plain), m = uvAtLeftAndRight(mirrored);
        EXPECT_LT(p.x, p.y);
        // Compared with the plain image rather than with 1 and 0, because a rounded outline's soft
        // edge reaches slightly past the rectangle and its coordinates may do so too.
        EXPECT_NEAR(m.x, 1.0f - p.x, 1e-4f) << "the left edge shows the texture's right edge";
        EXPECT_NEAR(m.y, 1.0f - p.y, 1e-4f);
        EXPECT_EQ(bounds(mirrored).min, bounds(plain).min) << "the shape stays where it is";
        EXPECT_EQ(bounds(mirrored).max, bounds(plain).max);
    }
}

TEST_F(UiControlsTest, ATurnedImageTurnsItsDrawingAboutItsCentreCounterClockwiseAsSeen) {
    // An arrow 100 wide and 40 high whose texture points right; turned a quarter, it points up.
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Arrow", "components": [{"type": "RectTransform", "sizeDelta": [100, 40]},
           {"type": "Image", "rotation": 90}]}]}]})");
    RecordingDraw draw;
    scene->system<engine::UiSystem>()->drawOverlay(draw);
    ASSERT_EQ(draw.calls.size(), 1u);
    const Drawn d = bounds(draw.calls[0]);
    // A quarter turn swaps the extents, so the 100 x 40 arrow covers 40 x 100 about an unmoved
    // centre.
    EXPECT_NEAR(d.max.x - d.min.x, 40.0f, 1e-3f);
    EXPECT_NEAR(d.max.y - d.min.y, 100.0f, 1e-3f);
    EXPECT_NEAR((d.min.x + d.max.x) / 2, 960.0f, 1e-3f) << "about the rectangle's centre";
    EXPECT_NEAR((d.min.y + d.max.y) / 2, 540.0f, 1e-3f);
    // The texture's right edge (its tip) is drawn at the top: the screen's y runs down.
    for (const engine::Vertex2D& v : draw.calls[0].vertices)
        if (v.uv.x > 0.999f) {
            // The tip must lie at the smallest y, 490. Turned clockwise instead, it would be at
            // 590.
            EXPECT_NEAR(v.pos.y, d.min.y, 1e-3f);
        }
}

} // namespace
