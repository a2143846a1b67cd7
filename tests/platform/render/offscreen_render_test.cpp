#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/render/GlFunctions.h"

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Draw2D.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Inspector.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay.h"
#include "platform/render/Overlays.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/sdl/SdlLibrary.h"
#include "support/OffscreenDisplay.h"
#include "support/SceneFixture.h"

namespace {

using engine::Display;
using namespace engine::gl;

// A red cube straight ahead of the main camera, a blue line below it, and a preview camera high
// above looking at a green cube that sits above its view's centre.
const char* const kStage = R"({
  "assets": {
    "red": {"type": "Material", "colour": [1, 0, 0, 1]},
    "green": {"type": "Material", "colour": [0, 1, 0, 1]},
    "preview": {"type": "RenderTexture", "width": 64, "height": 64}
  },
  "render": {"ambient": [1, 1, 1], "fog": false, "skyColour": [0, 0, 0]},
  "objects": [
    {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Crate", "transform": {"position": [0, 0, 3]},
     "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "red"}]},
    {"name": "Line", "components": [{"type": "LineRenderer", "positions": [[-2, -1, 3], [2, -1, 3]],
     "width": 0.15, "colour": [0, 0, 1, 1]}]},
    {"name": "PreviewEye", "transform": {"position": [0, 100, 0]},
     "components": [{"type": "Camera", "targetTexture": "preview"}]},
    {"name": "PreviewCrate", "transform": {"position": [0, 101, 3]},
     "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "green"}]}
  ]
})";

class CornerBox : public engine::Overlay {
public:
    int overlayOrder() const override { return 0; }
    void drawOverlay(engine::Draw2D& draw) override { draw.quad({0, 0}, {8, 8}, {1, 1, 1, 1}); }
};

class OffscreenRender : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        std::string error;
        display = testsupport::openOffscreenDisplay(320, 180, &error);
        if (!display) GTEST_SKIP() << "no offscreen GL ES 3.0 context can be made here: " << error;
    }

    glm::vec4 pixel(const engine::Texture& image, glm::ivec2 at) const {
        const unsigned char* p =
            image.rgba.data() + (static_cast<std::size_t>(at.y) * image.width + at.x) * 4;
        return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }

    // The frame just drawn, read back before the swap; rows top first like a screenshot.
    glm::vec4 drawnPixel(glm::ivec2 at) const {
        unsigned char p[4] = {};
        glReadPixels(at.x, 180 - 1 - at.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
    // Where a world point lands in the 320 x 180 picture.
    glm::ivec2 onScreen(const char* camera, glm::vec3 world) {
        const glm::vec3 v = component<engine::Camera>(camera).worldToViewportPoint(world, 320.0f / 180.0f);
        return {int(v.x * 320), int((1.0f - v.y) * 180)};
    }
    static float brightness(glm::vec4 c) { return (c.r + c.g + c.b) / 3.0f; }

    std::unique_ptr<Display> display;
};

// A scene lit by nothing but the lamps among its objects (a JSON list), its meshes painted a matt
// white, "white".
std::string litByLampsOnly(const std::string& objects) {
    return R"({
  "assets": {"white": {"type": "Material", "colour": [1, 1, 1, 1], "specular": 0}},
  "render": {"ambient": [0, 0, 0], "groundAmbient": [0, 0, 0], "fog": false, "skyColour": [0, 0, 0],
             "shadows": false},
  "objects": )" +
           objects + "}";
}

// A white wall two units ahead of the eye with no other light, and a row of nine small lamps in
// front of it, the eye off to the left so the lamp on the far right is the ninth nearest.
const std::string kLampRow = litByLampsOnly(R"([
    {"name": "Eye", "tag": "MainCamera", "transform": {"position": [-2, 0, 0]},
     "components": [{"type": "Camera", "fieldOfView": 90}]},
    {"name": "Wall", "transform": {"position": [0, 0, 6], "scale": [40, 40, 0.1]},
     "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "white"}]},
    {"name": "Lamps", "children": [
      {"name": "L0", "transform": {"position": [-4, 0, 5.5]}, "components": [{"type": "Light", "kind": "point", "range": 0.9}]},
      {"name": "L1", "transform": {"position": [-3, 0, 5.5]}, "components": [{"type": "Light", "kind": "point", "range": 0.9}]},
      {"name": "L2", "transform": {"position": [-2, 0, 5.5]}, "components": [{"type": "Light", "kind": "point", "range": 0.9}]},
      {"name": "L3", "transform": {"position": [-1, 0, 5.5]}, "components": [{"type": "Light", "kind": "point", "range": 0.9}]},
      {"name": "L4", "transform": {"position": [0, 0, 5.5]}, "components": [{"type": "Light", "kind": "point", "range": 0.9}]},
      {"name": "L5", "transform": {"position": [1, 0, 5.5]}, "components": [{"type": "Light", "kind": "point", "range": 0.9}]},
      {"name": "L6", "transform": {"position": [2, 0, 5.5]}, "components": [{"type": "Light", "kind": "point", "range": 0.9}]},
      {"name": "L7", "transform": {"position": [3, 0, 5.5]}, "components": [{"type": "Light", "kind": "point", "range": 0.9}]},
      {"name": "L8", "transform": {"position": [4, 0, 5.5]}, "components": [{"type": "Light", "kind": "point", "range": 0.9}]}
    ]}
  ])");

TEST_F(OffscreenRender, PointLightsLightTheirSurroundingsTheNearestEightOnlyAndNothingWhenOff) {
    load(kLampRow);
    scene->frame(kFrame, true);
    const auto wallAt = [&](float x) { return brightness(drawnPixel(onScreen("Eye", {x, 0, 5.9f}))); };
    EXPECT_GT(wallAt(-4), 0.5f) << "a lamp lights the wall in front of it";
    EXPECT_GT(wallAt(3), 0.5f) << "the eighth nearest lamp still counts";
    EXPECT_LT(wallAt(4), 0.05f) << "the ninth nearest lamp does not";
    EXPECT_LT(wallAt(-3.5f), wallAt(-3.0f)) << "light fades toward its range";

    object("/Lamps/L0").setActive(false);
    display->swap();
    scene->frame(kFrame, true);
    EXPECT_LT(wallAt(-4), 0.05f) << "a lamp switched off with its object lights nothing";
    EXPECT_GT(wallAt(4), 0.5f) << "and the next nearest takes its place";
}

// A lamp is measured against a long wall's box, turned as the wall is: one by the wall's far end
// lights it there, one beyond its range of the wall lights nothing.
TEST_F(OffscreenRender, ALampLightsATurnedLongWallNearItAndNotFromBeyondItsRange) {
    load(litByLampsOnly(R"([
        {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 0, -2]},
         "components": [{"type": "Camera", "fieldOfView": 90}]},
        {"name": "Wall", "transform": {"position": [3, 0, 6], "rotation": [0, 90, 0], "scale": [20, 4, 0.2]},
         "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "white"}]},
        {"name": "Near", "transform": {"position": [2, 0, 12]}, "components": [{"type": "Light", "kind": "point", "range": 2}]},
        {"name": "Beyond", "transform": {"position": [-1, 0, 2]}, "components": [{"type": "Light", "kind": "point", "range": 3.5}]}
      ])"));
    scene->frame(kFrame, true);
    EXPECT_GT(brightness(drawnPixel(onScreen("Eye", {2.85f, 0, 12}))), 0.3f) << "the lamp by the far end";
    EXPECT_LT(brightness(drawnPixel(onScreen("Eye", {2.85f, 0, 2}))), 0.02f) << "the lamp 3.85 from the wall";
}

// A spot lights the wall within its cone and not beside it, though its range reaches there; a
// point light beside it in the same call lights all round.
TEST_F(OffscreenRender, ASpotLightsWithinItsConeOnly) {
    load(litByLampsOnly(R"([
        {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 0, -2]},
         "components": [{"type": "Camera", "fieldOfView": 90}]},
        {"name": "Wall", "transform": {"position": [0, 0, 6], "scale": [20, 8, 0.2]},
         "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "white"}]},
        {"name": "Spot", "transform": {"position": [-2, 0, 3]},
         "components": [{"type": "Light", "kind": "spot", "range": 8, "intensity": 2, "spotAngle": 30}]},
        {"name": "Point", "transform": {"position": [3, 0, 5]},
         "components": [{"type": "Light", "kind": "point", "range": 2, "intensity": 2}]}
      ])"));
    const auto wallAt = [&](float x) { return brightness(drawnPixel(onScreen("Eye", {x, 0, 5.85f}))); };
    scene->frame(kFrame, true);
    EXPECT_GT(wallAt(-2), 0.3f) << "in the spot's cone";
    EXPECT_LT(wallAt(0.5f), 0.02f) << "beside its cone, within its range";
    EXPECT_GT(wallAt(3), 0.3f) << "the point light";
}

// The built-in cube is lit at its corners where a face allows (the faces are flat), a copy of it
// with nothing said about its faces per pixel: the two look the same, textured, in the sun and its
// shadow, and lit by two lamps, from both sides of a turned, mirrored block. The nearer lamp is
// behind the faces the other lights, so a face's pixels must not stop at the first lamp in front.
TEST_F(OffscreenRender, AFlatFacedBlockLooksTheSameAsTheSameBlockLitPerPixel) {
    load(R"({
      "assets": {"white": {"type": "Material", "colour": [0.9, 0.8, 0.7, 1], "specular": 0.4, "tileSize": 0.5}},
      "render": {"ambient": [0.3, 0.3, 0.35], "fog": true, "fogStart": 2, "fogEnd": 30, "skyColour": [0, 0, 0]},
      "objects": [
        {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0.5, 2.5, -1], "rotation": [40, -10, 0]},
         "components": [{"type": "Camera", "fieldOfView": 70}]},
        {"name": "Sun", "transform": {"rotation": [60, 30, 0]}, "components": [{"type": "Light"}]},
        {"name": "Lamp", "transform": {"position": [-1, 1.5, 1]},
         "components": [{"type": "Light", "kind": "point", "range": 4, "intensity": 2}]},
        {"name": "Lamp2", "transform": {"position": [2.2, 0.6, 0.6]},
         "components": [{"type": "Light", "kind": "point", "range": 3, "intensity": 2, "colour": [0.4, 0.6, 1, 1]}]},
        {"name": "Post", "transform": {"position": [0.2, 1.5, 1.5], "scale": [0.3, 1, 0.3]},
         "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "white"}]},
        {"name": "Block", "transform": {"position": [0, 0, 2], "rotation": [0, 30, 0], "scale": [-3, 1, 2]},
         "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "white"}]}
      ]
    })");
    auto texture = std::make_shared<engine::Texture>();
    texture->width = 2;
    texture->height = 2;
    texture->rgba = {255, 255, 255, 255, 120, 120, 120, 255, 160, 160, 160, 255, 255, 255, 255, 255};
    component<engine::MeshRenderer>("Block").material().texture = texture;
    scene->frame(kFrame, true);
    std::vector<unsigned char> flat(320 * 180 * 4), perPixel(320 * 180 * 4);
    glReadPixels(0, 0, 320, 180, GL_RGBA, GL_UNSIGNED_BYTE, flat.data());

    auto copy = std::make_shared<engine::Mesh>(*engine::Mesh::builtin("cube"));
    copy->flatFaces = false;
    component<engine::MeshRenderer>("Block").setMesh(copy);
    display->swap();
    scene->frame(kFrame, true);
    glReadPixels(0, 0, 320, 180, GL_RGBA, GL_UNSIGNED_BYTE, perPixel.data());
    int differ = 0, lit = 0;
    for (std::size_t i = 0; i < flat.size(); i += 4) {
        int most = 0;
        for (std::size_t c = 0; c < 3; ++c)
            most = std::max(most, std::abs(int(flat[i + c]) - int(perPixel[i + c])));
        differ += most > 2;
        lit += flat[i] > 20;
    }
    EXPECT_GT(lit, 320 * 180 / 8) << "the block fills much of the view";
    EXPECT_LE(differ, 20) << "pixels that differ by more than 2 of 255";
}

// Closed solids skip their back faces: a mirrored block still shows its front, and a block seen
// from inside shows nothing of itself; a quad is seen from both sides.
TEST_F(OffscreenRender, ClosedSolidsShowTheirFrontsMirroredOrNotAndNothingFromInside) {
    load(R"({
      "assets": {"red": {"type": "Material", "colour": [1, 0, 0, 1]},
                 "green": {"type": "Material", "colour": [0, 1, 0, 1]}},
      "render": {"ambient": [1, 1, 1], "fog": false, "skyColour": [0, 0, 0], "shadows": false},
      "objects": [
        {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Mirrored", "transform": {"position": [-1.5, 0, 5], "scale": [-1, 1, 1]},
         "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "red"}]},
        {"name": "Ball", "transform": {"position": [1.5, 0, 5], "scale": [1, -1, 1]},
         "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "red"}]},
        {"name": "Around", "transform": {"scale": [3, 3, 3]},
         "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "green"}]},
        {"name": "BackOfQuad", "transform": {"position": [0, 1.2, 5], "rotation": [0, 180, 0]},
         "components": [{"type": "MeshRenderer", "mesh": "quad", "material": "red"}]}
      ]
    })");
    scene->frame(kFrame, true);
    for (glm::vec3 at : {glm::vec3(-1.5f, 0, 4.5f), glm::vec3(1.5f, 0, 4.5f), glm::vec3(0, 1.2f, 5)}) {
        const glm::vec4 c = drawnPixel(onScreen("Eye", at));
        EXPECT_GT(c.r, 0.5f) << "at " << at.x << ", " << at.y;
        EXPECT_LT(c.g, 0.1f) << "the block round the eye hides nothing";
    }
    EXPECT_LT(brightness(drawnPixel({5, 90})), 0.05f) << "the inside of the block round the eye is not drawn";
}

// A wall 8 units wide, painted with a texture whose left half is white and right half black.
struct TileCase {
    float tileSize;
    int stripes;
};

class SurfaceTiles : public OffscreenRender, public ::testing::WithParamInterface<TileCase> {};

TEST_P(SurfaceTiles, RepeatWithTheObjectsScaleNotStretch) {
    load(R"({
      "assets": {"painted": {"type": "Material", "colour": [1, 1, 1, 1], "specular": 0}},
      "render": {"ambient": [1, 1, 1], "groundAmbient": [1, 1, 1], "fog": false, "skyColour": [0, 0, 0],
                 "shadows": false},
      "objects": [
        {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Wall", "transform": {"position": [0, 0, 8], "scale": [8, 2, 0.1]},
         "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "painted"}]}
      ]
    })");
    auto texture = std::make_shared<engine::Texture>();
    texture->width = 4;
    texture->height = 1;
    texture->rgba = {255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    auto& material = component<engine::MeshRenderer>("Wall").material();
    material.texture = texture;
    material.tileSize = GetParam().tileSize;
    scene->frame(kFrame, true);

    const int left = onScreen("Eye", {-3.95f, 0, 7.9f}).x, right = onScreen("Eye", {3.95f, 0, 7.9f}).x;
    int changes = 0;
    bool wasLight = brightness(drawnPixel({left, 90})) > 0.5f;
    for (int x = left + 1; x <= right; ++x) {
        const bool light = brightness(drawnPixel({x, 90})) > 0.5f;
        if (light != wasLight) ++changes;
        wasLight = light;
    }
    EXPECT_EQ((changes + 1) / 2, GetParam().stripes);
}

INSTANTIATE_TEST_SUITE_P(Render, SurfaceTiles,
                         ::testing::Values(TileCase{1.0f, 8}, TileCase{2.0f, 4}, TileCase{8.0f, 1}));

// A white block in the sun over a white floor, seen from above and in front: the objects of the
// shadow tests, after their own assets and render settings.
const char* const kBlockInTheSun = R"(
      "objects": [
        {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 6, -6], "rotation": [35, 0, 0]},
         "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Sun", "transform": {"rotation": [90, 0, 0]}, "components": [{"type": "Light"}]},
        {"name": "Floor", "transform": {"position": [0, -0.5, 0], "scale": [20, 1, 20]},
         "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "white"}]},
        {"name": "Block", "transform": {"position": [2, 2.5, 0]},
         "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "white"}]}
      ]
    })";

TEST_F(OffscreenRender, SunShadowFallsBelowABlockAndLowerFloorsSeeADarkerSky) {
    load(R"({
      "assets": {"white": {"type": "Material", "colour": [1, 1, 1, 1], "specular": 0}},
      "render": {"ambient": [0.2, 0.2, 0.2], "fog": false, "skyColour": [0.8, 0.8, 0.8],
                 "dimFrom": 0, "dimTo": -10, "dimLevel": 0.2},
    )" + std::string(kBlockInTheSun));
    scene->frame(kFrame, true);
    const float shadowed = brightness(drawnPixel(onScreen("Eye", {2, 0, 0})));
    const float lit = brightness(drawnPixel(onScreen("Eye", {-2, 0, 0})));
    EXPECT_LT(shadowed, lit * 0.6f) << "shadowed " << shadowed << ", lit " << lit;
    EXPECT_GT(shadowed, 0.05f) << "the sky's light still reaches into the shadow";

    const float skyHigh = brightness(drawnPixel({160, 5}));
    object("Eye").transform().setPosition({0, -20, -6});
    display->swap();
    scene->frame(kFrame, true);
    EXPECT_LT(brightness(drawnPixel({160, 5})), skyHigh * 0.7f);
}

// The map is kept while the sun's box and every caster stay put, and drawn again when one moves:
// the shadow follows the block either way.
TEST_F(OffscreenRender, SunShadowMapIsKeptWhileNothingMovesAndFollowsAMovedCaster) {
    load(R"({
      "assets": {"white": {"type": "Material", "colour": [1, 1, 1, 1], "specular": 0}},
      "render": {"ambient": [0.2, 0.2, 0.2], "fog": false, "skyColour": [0.8, 0.8, 0.8]},
    )" + std::string(kBlockInTheSun));
    const auto floorAt = [&](float x) { return brightness(drawnPixel(onScreen("Eye", {x, 0, 0}))); };
    engine::GlRenderer& gl = display->renderer();
    scene->frame(kFrame, true);
    const unsigned drawn = gl.shadowMapVersion();
    display->swap();
    scene->frame(kFrame, true);
    EXPECT_EQ(gl.shadowMapVersion(), drawn) << "nothing moved, so the map is kept";
    EXPECT_LT(floorAt(2), floorAt(-2) * 0.6f) << "and its shadow is still there";

    object("Block").transform().setPosition({-2, 2.5f, 0});
    display->swap();
    scene->frame(kFrame, true);
    EXPECT_NE(gl.shadowMapVersion(), drawn) << "a caster moved, so the map is drawn again";
    EXPECT_LT(floorAt(-2), floorAt(2) * 0.6f) << "and the shadow moved with the block";
}

// Blocks of several shapes in a slanting sun over a floor, on a coarse map (an eighth of a unit a
// texel) so that a texel wrong in the map shows in the picture.
const char* const kBlocksInTheSun = R"({
  "assets": {"white": {"type": "Material", "colour": [1, 1, 1, 1], "specular": 0}},
  "render": {"ambient": [0.2, 0.2, 0.2], "fog": false, "skyColour": [0.8, 0.8, 0.8],
             "shadowSize": 128, "shadowDistance": 8},
  "objects": [
    {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 9, -6], "rotation": [55, 0, 0]},
     "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Sun", "transform": {"rotation": [60, 35, 0]}, "components": [{"type": "Light"}]},
    {"name": "Floor", "transform": {"position": [0, -0.5, 0], "scale": [20, 1, 20]},
     "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "white"}]},
    {"name": "Tall", "transform": {"position": [0, 1.5, 0], "scale": [0.6, 3, 0.6]},
     "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "white"}]},
    {"name": "Ball", "transform": {"position": [1.5, 1, -1]},
     "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "white"}]},
    {"name": "Drum", "transform": {"position": [-1.5, 0.8, 1], "rotation": [0, 0, 30], "scale": [0.8, 0.8, 0.8]},
     "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "white"}]},
    {"name": "Slab", "transform": {"position": [1, 2.5, 1.5], "rotation": [20, 40, 0], "scale": [2, 0.2, 0.8]},
     "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "white"}]},
    {"name": "Block", "transform": {"position": [-2.5, 2, -1.5], "scale": [0.7, 0.7, 0.7]},
     "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "white"}]}
  ]
})";

// When only some casters move, the map is drawn again only around where they were and are; the
// picture must be the one a map drawn whole gives, to the byte, however the block moves: a step,
// a turn, through the others' shadows, into another block, far away, and two blocks at once.
TEST_F(OffscreenRender, SunShadowMapMendedWhereCastersMovedIsTheMapDrawnWhole) {
    load(kBlocksInTheSun);
    engine::GlRenderer& gl = display->renderer();
    const auto& stats = scene->system<engine::RenderSystem>()->shadowMapStats();
    const auto frame = [&] {
        scene->frame(kFrame, true);
        std::vector<unsigned char> rgba(320 * 180 * 4);
        glReadPixels(0, 0, 320, 180, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        display->swap();
        return rgba;
    };
    const auto differing = [](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size(); i += 4)
            if (!std::equal(a.begin() + std::ptrdiff_t(i), a.begin() + std::ptrdiff_t(i + 4),
                            b.begin() + std::ptrdiff_t(i)))
                ++n;
        return n;
    };
    std::vector<unsigned char> before = frame();
    EXPECT_EQ(stats.work, engine::RenderSystem::ShadowMapWork::Whole);
    EXPECT_EQ(frame(), before);
    EXPECT_EQ(stats.work, engine::RenderSystem::ShadowMapWork::Kept);

    struct Move {
        const char* what;
        const char* name;
        glm::vec3 position;
        glm::vec3 rotation;
    };
    const Move moves[] = {
        {"a small step", "Block", {-2.3f, 2, -1.4f}, {0, 0, 0}},
        {"a turn in place", "Block", {-2.3f, 2, -1.4f}, {10, 35, 5}},
        {"into the tall block's shadow", "Block", {-0.6f, 1.2f, 0.4f}, {10, 35, 5}},
        {"through the slab's shadow", "Block", {0.8f, 1.4f, 0.8f}, {30, 10, 0}},
        {"into the ball", "Block", {1.2f, 1.3f, -0.6f}, {30, 10, 0}},
        {"across the floor", "Block", {-3, 0.5f, 2.5f}, {0, 70, 0}},
        {"the drum far from the block", "Drum", {2.5f, 0.8f, -2.5f}, {0, 0, 50}},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        engine::Transform& moved = object(move.name).transform();
        moved.setPosition(move.position);
        moved.setEulerAngles(move.rotation);
        const std::vector<unsigned char> mended = frame();
        ASSERT_EQ(stats.work, engine::RenderSystem::ShadowMapWork::Mended);
        EXPECT_GT(stats.texels, 0);
        EXPECT_LE(stats.texels, 128 * 128 / 4) << "only around the block";
        EXPECT_GT(differing(mended, before), 50) << "the shadow moved in the picture";

        // Another map drawn in the renderer since: the scene's map is drawn whole again.
        gl.beginShadowMap(64, glm::mat4(1.0f));
        gl.endShadowMap();
        const std::vector<unsigned char> whole = frame();
        ASSERT_EQ(stats.work, engine::RenderSystem::ShadowMapWork::Whole);
        EXPECT_EQ(differing(mended, whole), 0);
        before = whole;
    }

    // Two blocks far apart moved at once: mended in two places, still the whole map's picture.
    object("Block").transform().setPosition({-2.6f, 0.5f, 2.3f});
    object("Ball").transform().setPosition({2.8f, 1, -0.8f});
    const std::vector<unsigned char> mended = frame();
    ASSERT_EQ(stats.work, engine::RenderSystem::ShadowMapWork::Mended);
    gl.beginShadowMap(64, glm::mat4(1.0f));
    gl.endShadowMap();
    EXPECT_EQ(differing(mended, frame()), 0);
}

TEST_F(OffscreenRender, ScreenshotShowsTheCubeColourAtTheCentreAndTheLineAndOverlays) {
    load(kStage);
    CornerBox box;
    engine::Overlays::add(*scene, &box);
    scene->frame(kFrame, true);
    engine::Overlays::remove(*scene, &box);

    const std::string path = (std::filesystem::temp_directory_path() /
                              ("gripline_render_test_" + std::to_string(::getpid()) + ".png"))
                                 .string();
    std::string error;
    ASSERT_TRUE(display->screenshot(path, &error)) << error;
    display->swap();
    auto shot = engine::Texture::loadPng(path, &error);
    std::filesystem::remove(path);
    ASSERT_TRUE(shot) << error;
    ASSERT_EQ(shot->width, 320);
    ASSERT_EQ(shot->height, 180);

    const glm::vec4 centre = pixel(*shot, {160, 90});
    EXPECT_GT(centre.r, 0.8f);
    EXPECT_LT(centre.g, 0.2f);
    EXPECT_LT(centre.b, 0.2f);

    // Where the line's middle lands on screen (viewport y runs up, image rows run down).
    const glm::vec3 onLine =
        component<engine::Camera>("Eye").worldToViewportPoint({0, -1, 3}, 320.0f / 180.0f);
    const glm::ivec2 linePixel(int(onLine.x * 320), int((1.0f - onLine.y) * 180));
    const glm::vec4 line = pixel(*shot, linePixel);
    EXPECT_GT(line.b, 0.8f) << "at " << linePixel.x << "," << linePixel.y;
    EXPECT_LT(line.r, 0.2f);

    EXPECT_EQ(pixel(*shot, {2, 2}), glm::vec4(1, 1, 1, 1)) << "overlays draw on top, from the top left";
    EXPECT_LT(pixel(*shot, {300, 20}).r, 0.1f) << "sky elsewhere";
}

TEST_F(OffscreenRender, RenderTextureCameraDrawsIntoItsTextureTopRowFirst) {
    load(kStage);
    scene->frame(kFrame, true);

    auto preview = component<engine::Camera>("PreviewEye").targetTexture();
    ASSERT_TRUE(preview);
    ASSERT_NE(preview->framebuffer, 0u);
    std::vector<unsigned char> rgba(64 * 64 * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, preview->framebuffer);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const auto green = [&](int row) { return rgba[(static_cast<std::size_t>(row) * 64 + 32) * 4 + 1]; };
    // The crate is above the preview camera's centre, so it fills rows near the top of the image,
    // which the UI samples first; the bottom rows show the sky.
    EXPECT_GT(green(10), 200) << "the crate should be in the upper part of the preview";
    EXPECT_LT(green(54), 50) << "the lower part of the preview should be sky";
}

// Presses and releases F1 on the keyboard and runs a frame as the game's loop does: the window's
// events go to the game's input, then the frame.
void pressF1(Display& display, engine::SdlInput& keyboard, engine::Input& input, engine::Scene& scene) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_F1;
        e.key.keysym.scancode = SDL_SCANCODE_F1;
        engine::sdl().PushEvent(&e);
        while (display.pollEvent(e))
            keyboard.handleEvent(e);
        input.beginFrame();
        scene.frame(testsupport::SceneFixture::kFrame, true);
    }
}

TEST_F(OffscreenRender, F1InTheGamesInputTogglesTheInspectorWhichDrawsOverTheScene) {
    auto* input = context.set(std::make_unique<engine::Input>());
    engine::SdlInput keyboard(*input);
    load(kStage);
    ASSERT_FALSE(display->inspectorOpen());
    pressF1(*display, keyboard, *input, *scene);
    EXPECT_TRUE(display->inspectorOpen());
    EXPECT_FALSE(input->key("F1")) << "the game's input saw the key go up again";

    input->beginFrame();
    scene->frame(kFrame, true);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("gripline_inspector_test_" + std::to_string(::getpid()) + ".png"))
                                 .string();
    std::string error;
    ASSERT_TRUE(display->screenshot(path, &error)) << error;
    auto shot = engine::Texture::loadPng(path, &error);
    std::filesystem::remove(path);
    ASSERT_TRUE(shot) << error;
    // The inspector's window opens at the top left, where the scene shows only black sky.
    const glm::vec4 panel = pixel(*shot, {60, 60});
    EXPECT_GT(panel.r + panel.g + panel.b, 0.1f);

    // A key posted to the game's input, as a script posts it, closes it again.
    input->postKey("F1", true);
    input->beginFrame();
    scene->frame(kFrame, true);
    EXPECT_FALSE(display->inspectorOpen());
    input->postKey("F1", false);
    input->beginFrame();
    scene->frame(kFrame, true);
    EXPECT_FALSE(display->inspectorOpen()) << "only the key going down toggles";
}

} // namespace

namespace {

// A phone may take the GL context away while the app is in the background. Made again, the next
// frame draws the same picture, on the screen and in a camera's render texture, from what the
// engine kept of its meshes, lines, materials and framebuffers.
TEST_F(OffscreenRender, AContextMadeAgainDrawsTheSamePictureOnScreenAndInARenderTexture) {
    load(kStage);
    auto preview = component<engine::Camera>("PreviewEye").targetTexture();
    ASSERT_TRUE(preview);
    const auto frame = [&] {
        scene->frame(kFrame, true);
        std::vector<unsigned char> screen(320 * 180 * 4), texture(64 * 64 * 4);
        glReadPixels(0, 0, 320, 180, GL_RGBA, GL_UNSIGNED_BYTE, screen.data());
        glBindFramebuffer(GL_FRAMEBUFFER, preview->framebuffer);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, texture.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        display->swap();
        return std::make_pair(screen, texture);
    };
    const auto before = frame();
    const unsigned generation = Display::generation();
    std::string error;
    ASSERT_TRUE(display->remakeContext(&error)) << error;
    EXPECT_NE(Display::generation(), generation);
    const auto after = frame();
    EXPECT_TRUE(after.first == before.first) << "the screen";
    EXPECT_TRUE(after.second == before.second) << "the render texture";
    EXPECT_NE(std::count(after.second.begin(), after.second.end(), 0), std::ptrdiff_t(after.second.size()))
        << "the render texture holds a picture";
}

} // namespace

namespace {

// One frame of the scene, the screen's pixels read back before the swap.
std::vector<unsigned char> drawnFrame(engine::Scene& scene, Display& display) {
    scene.frame(testsupport::SceneFixture::kFrame, true);
    std::vector<unsigned char> rgba(320 * 180 * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, 320, 180, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    display.swap();
    return rgba;
}

// Pixels of row y (from the top) whose red lies well between the sky's, at its left end, and the
// crate's, in its middle: a hard edge has none.
int blendedAcross(const std::vector<unsigned char>& rgba, int y) {
    const auto red = [&](int x) { return int(rgba[(static_cast<std::size_t>(179 - y) * 320 + x) * 4]); };
    const int sky = red(0), crate = red(160);
    int blended = 0;
    for (int x = 0; x < 320; ++x)
        if (red(x) > sky + 8 && red(x) < crate - 8) ++blended;
    return blended;
}

// A view drawn at half the screen's size is scaled up onto it, its edges softened; the overlays are
// drawn afterwards at the screen's full size, their edges as sharp as ever; a context made again
// makes the view's target again and draws the same picture.
TEST_F(OffscreenRender, AViewAtHalfScaleIsScaledUpWhileTheOverlaysStaySharp) {
    load(kStage);
    CornerBox box;
    engine::Overlays::add(*scene, &box);
    const auto frame = [&] { return drawnFrame(*scene, *display); };
    const auto full = frame();
    EXPECT_EQ(blendedAcross(full, 90), 0) << "the crate's edges are hard at full size";
    display->setViewScale(0.5f);
    EXPECT_EQ(display->viewSize(), glm::ivec2(160, 90));
    const auto half = frame();
    EXPECT_GE(blendedAcross(half, 90), 2) << "both of the crate's edges are softened";
    const auto at = [](const std::vector<unsigned char>& rgba, int x, int y) {
        return rgba[(static_cast<std::size_t>(179 - y) * 320 + x) * 4];
    };
    EXPECT_EQ(at(half, 160, 90), at(full, 160, 90)) << "the crate, scaled up";
    EXPECT_EQ(at(half, 7, 7), 255) << "the overlay's last pixel";
    EXPECT_LT(at(half, 8, 4), 30) << "and the sky right beside it";

    const unsigned generation = Display::generation();
    std::string error;
    ASSERT_TRUE(display->remakeContext(&error)) << error;
    ASSERT_NE(Display::generation(), generation);
    EXPECT_TRUE(frame() == half) << "the same picture from a view target made again";
    display->setViewScale(1.0f);
    EXPECT_TRUE(frame() == full);
    engine::Overlays::remove(*scene, &box);
}

// Paused, nothing in the view can move: it is kept from the frame the pause began, the same to the
// pixel, and drawn again only when its target went with a lost context.
TEST_F(OffscreenRender, APausedViewIsKeptAsItWasUntilItsContextIsLost) {
    load(kStage);
    const auto frame = [&] { return drawnFrame(*scene, *display); };
    const auto playing = frame();
    scene->setPaused(true);
    EXPECT_TRUE(frame() == playing) << "the pause's first frame";
    // Only something outside the game's rules moves a crate while the game is paused (a test, the
    // inspector): the kept view does not show it.
    object("Crate").transform().setPosition({1.5f, 0, 3});
    EXPECT_TRUE(frame() == playing) << "the kept view";
    std::string error;
    ASSERT_TRUE(display->remakeContext(&error)) << error;
    const auto remade = frame();
    EXPECT_FALSE(remade == playing) << "drawn again, with the crate where it is now";
    scene->setPaused(false);
    EXPECT_TRUE(frame() == remade) << "going on draws the same view on the screen itself";
}

} // namespace

namespace {

// A screen is still when its frame showed what the frame before it showed and nothing is under
// way: in a scene that lets a still screen idle (a menu), or in a paused game.
// The stage in a scene that lets a still screen idle.
std::string idlingStage() {
    std::string stage = kStage;
    stage.replace(stage.find("\"fog\": false"), 12, "\"fog\": false, \"idleWhenStill\": true");
    return stage;
}

// Draws a frame and swaps; whether the screen is still after it.
bool drawnStill(engine::Scene& scene, Display& display) {
    scene.frame(testsupport::SceneFixture::kFrame, true);
    display.swap();
    return scene.system<engine::RenderSystem>()->stillScreen();
}

TEST_F(OffscreenRender, AStillScreenIsOneWhoseFramesShowTheSameWithNothingUnderWay) {
    load(idlingStage());
    const auto frame = [&] { return drawnStill(*scene, *display); };
    frame();
    EXPECT_TRUE(frame()) << "nothing moved";
    object("Crate").transform().setPosition({0.5f, 0, 3});
    EXPECT_FALSE(frame()) << "the crate moved";
    EXPECT_TRUE(frame());
    object("Line").getComponent<engine::LineRenderer>()->setColour({0, 1, 0, 1});
    EXPECT_FALSE(frame()) << "the line changed colour";
    frame();
    object("PreviewCrate").transform().setPosition({0, 101.5f, 3});
    EXPECT_FALSE(frame()) << "only the preview camera sees it";
    frame();
    object("Crate").transform().setPosition({0, 50, 3});
    frame();
    object("Crate").transform().setPosition({0, 60, 3});
    EXPECT_TRUE(frame()) << "a crate out of every view moved";
    scene->uiTweens().value(object("Crate").lifetime(), 0, 1, 10.0);
    EXPECT_FALSE(frame()) << "a fade under way";
}

// A live preview (a render-texture camera with an idle rate) turning is no change to a still
// screen, which then idles at the preview's rate; anything else it sees is still a change.
TEST_F(OffscreenRender, ALivePreviewTurnsWhileTheScreenAroundItIsStill) {
    std::string stage = idlingStage();
    const std::string eye = "\"targetTexture\": \"preview\"";
    stage.replace(stage.find(eye), eye.size(), eye + ", \"idleRate\": 20");
    load(stage);
    const auto& render = *scene->system<engine::RenderSystem>();
    const auto frame = [&] { return drawnStill(*scene, *display); };
    frame();
    EXPECT_TRUE(frame());
    EXPECT_EQ(render.idleRate(), 20);
    const auto preview = component<engine::Camera>("PreviewEye").targetTexture();
    const auto readPreview = [&] {
        std::vector<unsigned char> rgba(64 * 64 * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, preview->framebuffer);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return rgba;
    };
    const auto before = readPreview();
    object("PreviewCrate").transform().setRotation(glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)));
    EXPECT_TRUE(frame()) << "only the live preview sees it";
    EXPECT_FALSE(readPreview() == before) << "and it is drawn turned";
    object("Crate").transform().setPosition({0.5f, 0, 3});
    EXPECT_FALSE(frame()) << "the crate on the screen moved";
    object("PreviewEye").setActive(false);
    frame();
    EXPECT_TRUE(frame());
    EXPECT_EQ(render.idleRate(), engine::Display::kIdleFrameRate) << "no preview drawn";
}

TEST_F(OffscreenRender, OnlyAPausedGameIdlesWhereTheSceneDoesNotSaySo) {
    load(kStage);
    auto& render = *scene->system<engine::RenderSystem>();
    for (int i = 0; i < 3; ++i)
        scene->frame(kFrame, true);
    EXPECT_FALSE(render.stillScreen()) << "a game going on keeps its rate";
    scene->setPaused(true);
    for (int i = 0; i < 3; ++i)
        scene->frame(kFrame, true);
    EXPECT_TRUE(render.stillScreen());
}

// An idle paused screen that would show what it shows draws nothing and leaves the screen as it
// stands; a change to the overlays draws the frame again.
TEST_F(OffscreenRender, AnIdlePausedFrameWithNothingNewDrawsNothing) {
    load(kStage);
    CornerBox box;
    engine::Overlays::add(*scene, &box);
    scene->setPaused(true);
    for (int i = 0; i < 3; ++i) {
        scene->frame(kFrame, true);
        display->swap();
    }
    ASSERT_TRUE(scene->system<engine::RenderSystem>()->stillScreen());
    display->setIdle(true);
    const auto marked = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        scene->frame(kFrame, true);
        const glm::vec4 centre = drawnPixel({160, 90});
        display->swap();
        return centre == glm::vec4(1, 0, 1, 1);
    };
    EXPECT_TRUE(marked()) << "nothing drawn over the mark";
    engine::Overlays::remove(*scene, &box);
    EXPECT_FALSE(marked()) << "the overlays changed: the frame is drawn";
    display->setIdle(false);
}

} // namespace
