/*
 * Draws a small scene offscreen, reads the pixels back and compares them with the places where two
 * lines ought to be. The fixture opens the display before the test loads its scene, then draws and
 * swaps frame by frame. World points are projected into pixel coordinates counted from the top
 * left, and the picture is looked up in the same coordinates, so geometry and pixels can be set
 * side by side. Colour alone tells the two lines apart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/GlFunctions.h"

#include "platform/render/Camera.h"
#include "player/HandGrapper.h"
#include "player/PlayerShootController.h"
#include "support/OffscreenDisplay.h"
#include "support/SceneFixture.h"

namespace {

using namespace engine::gl;

// Display, read-back and projection share this size; if they differed, projected points would no
// longer fall on the drawn pixels.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

// The player stands away from the world's origin, seen from behind and above; both hands grip an
// unseen bar three units ahead. Only the lines have colour: the left one blue, the right one red,
// on a black sky.
const char* const kStage = R"({
  "render": {"ambient": [1, 1, 1], "fog": false, "skyColour": [0, 0, 0], "shadows": false},
  "prefabs": {
    "Hand": {"name": "Hand", "transform": {"position": [0, 0, 1.3]},
             "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.1, "isTrigger": true},
                            {"type": "HandGrapper", "controller": "/Player"}]}
  },
  "objects": [
    {"name": "Eye", "tag": "MainCamera", "transform": {"position": [3, 3, -6], "rotation": [20, 0, 0]},
     "components": [{"type": "Camera", "fieldOfView": 70}]},
    {"name": "Player", "transform": {"position": [3, 1, -2]}, "components": [{"type": "PlayerShootController",
       "Left": {"Line": "/LeftLine", "startPoint": "/Player/LeftStart", "movePoint": "/Player/LeftArm/LeftHand"},
       "Right": {"Line": "/RightLine", "startPoint": "/Player/RightStart", "movePoint": "/Player/RightArm/RightHand"}}],
     "children": [
       {"name": "LeftStart", "transform": {"position": [-0.3, 0, 0]}},
       {"name": "RightStart", "transform": {"position": [0.3, 0, 0]}},
       {"name": "LeftArm", "transform": {"position": [-0.3, 0, 0]},
        "children": [{"prefab": "Hand", "name": "LeftHand", "overrides": {".": {"HandGrapper": {"stickedHandle": "LeftHandle"}}}}]},
       {"name": "RightArm", "transform": {"position": [0.3, 0, 0]},
        "children": [{"prefab": "Hand", "name": "RightHand", "overrides": {".": {"HandGrapper": {"stickedHandle": "RightHandle"}}}}]}
     ]},
    {"name": "LeftLine", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 1]], "width": 0.06, "colour": [0, 0, 1, 1]}]},
    {"name": "RightLine", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 1]], "width": 0.06, "colour": [1, 0, 0, 1]}]},
    {"name": "Bar LeftHandle RightHandle", "transform": {"position": [3, 1, 1]},
     "components": [{"type": "BoxCollider", "size": [1.2, 0.4, 0.2]}]}
  ]
})";

class LinePicture : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        // A skip raised in SetUp keeps the test body from running, so the null display is not used
        // on a machine without a context.
        std::string error;
        display = testsupport::openOffscreenDisplay(kWidth, kHeight, &error);
        if (!display) GTEST_SKIP() << "no offscreen GL ES 3.0 context can be made here: " << error;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene->frame(kFrame, true);
            display->swap();
        }
    }
    // The frame just drawn, rows top first.
    std::vector<unsigned char> drawn() {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
        // OpenGL returns the bottom row first, so the buffer's row 0 is the foot of the image; the
        // test's pixel lambda turns y round. A row is 320 * 4 = 1280 bytes, a multiple of the
        // default pack alignment of 4, so no padding comes between rows.
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
    // Viewport y grows upward from 0 to 1 and pixel rows are counted downward, hence 1 - v.y: a
    // viewport point (0.5, 0.25) lands at (160, 135).
    glm::vec2 onScreen(glm::vec3 world) {
        const glm::vec3 v =
            component<engine::Camera>("/Eye").worldToViewportPoint(world, float(kWidth) / kHeight);
        return {v.x * kWidth, (1.0f - v.y) * kHeight};
    }
    glm::vec3 at(const std::string& path) { return object(path).transform().position(); }

    std::unique_ptr<engine::Display> display;
};

// Projects p onto the line through a and b and clamps to its ends. With a = (0, 0), b = (10, 0), p
// = (13, 4), t is 1.3, cut to 1, and the distance is 5. The 1e-6 floor keeps a zero-length segment
// from dividing by zero; it then measures to a.
float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::distance(p, a + t * ab);
}

// Let go of the bar, both hands come home along their arms: each line's pixels lie between its
// start and its hand, and they are there all along that stretch.
TEST_F(LinePicture, AReturningHandsLineIsDrawnBetweenTheArmAndTheHandAndNowhereElse) {
    load(kStage);
    frames(1);
    auto& hands = component<PlayerShootController>("/Player");
    hands.Shoot_Blue_Hand();
    hands.Shoot_Red_Hand();
    frames(50);
    ASSERT_TRUE(hands.Left.selecteInstance && hands.Right.selecteInstance) << "both hands hold the bar";
    // The left hand alone is told to let go, yet both must be on their way back 15 frames later.
    // The picture has to be taken during the return, which the next assertion makes sure of.
    component<HandGrapper>("/Player/LeftArm/LeftHand").ReleaseManual();
    frames(15);
    ASSERT_TRUE(hands.Left.returning() && hands.Right.returning());
    const std::vector<unsigned char> picture = drawn();

    // Both ends are in pixels. The colour test is a plain function pointer, so the lambdas given
    // for it cannot capture anything.
    struct Side {
        const char* name;
        glm::vec2 start, hand;
        bool (*is)(const unsigned char*);
        int pixels = 0, astray = 0;
    };
    Side sides[] = {
        {"left", onScreen(at("/Player/LeftStart")), onScreen(at("/Player/LeftArm/LeftHand")),
         [](const unsigned char* p) { return p[2] > 128 && p[0] < 60 && p[1] < 60; }},
        {"right", onScreen(at("/Player/RightStart")), onScreen(at("/Player/RightArm/RightHand")),
         [](const unsigned char* p) { return p[0] > 128 && p[1] < 60 && p[2] < 60; }},
    };
    // Takes y from the top: y = 0 reads buffer row 179.
    const auto pixel = [&](int x, int y) {
        return picture.data() + (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4;
    };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (Side& s : sides)
                if (s.is(pixel(x, y))) {
                    ++s.pixels;
                    // Adding 0.5 measures from the pixel's centre. Four pixels of slack leave room
                    // for the line's own thickness.
                    if (distanceToSegment({x + 0.5f, y + 0.5f}, s.start, s.hand) > 4.0f) ++s.astray;
                }
    for (Side& s : sides) {
        // Without a minimum count, a picture with no line in it would pass the astray check.
        EXPECT_GT(s.pixels, 20) << s.name;
        EXPECT_EQ(s.astray, 0) << s.name << " line pixels away from its arm and hand";
        for (float t : {0.2f, 0.5f, 0.8f}) {
            // Rounding can put the sample beside a thin line, so a 5 by 5 block around it is
            // searched, clamped to stay inside the picture.
            const glm::ivec2 p = glm::ivec2(glm::mix(s.start, s.hand, t));
            bool found = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    found = found || s.is(pixel(glm::clamp(p.x + dx, 0, kWidth - 1),
                                                glm::clamp(p.y + dy, 0, kHeight - 1)));
            EXPECT_TRUE(found) << s.name << " line at " << t << " of the way to the hand";
        }
    }
}

} // namespace
