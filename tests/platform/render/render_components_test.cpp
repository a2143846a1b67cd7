/*
 * Checks the drawing components from the outside: a test loads a small scene written as JSON, or
 * builds its objects in code, then asks the components and the render system what they would draw.
 * Materials, meshes, lines, cameras and the render settings are read back through their public
 * calls, so no picture is compared. Broken scenes go through the same loader, and the text of its
 * errors is searched for the part that names the problem. Ribbon building and text measuring are
 * tested directly, without a loaded scene.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/Inspector.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/LineRibbon.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "support/SceneFixture.h"

namespace {

using engine::Camera;
using engine::LineRenderer;
using engine::MeshRenderer;

// Compares component by component with a tolerance of 0.0001, because points that went through a
// rotation come back with rounding errors and would fail an exact comparison.
bool near(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// Adds nothing to the fixture but a suite name of its own; tests that share a suite name in
// GoogleTest must also share one fixture class.
class RenderComponents : public testsupport::SceneFixture {};

// Both objects name the same asset, so A and B start out on one Material and a change that leaks
// from one to the other shows up.
const char* const kTwoCratesOneMaterial = R"({
  "assets": {"crate": {"type": "Material", "colour": [0.5, 0.5, 0.5, 1]}},
  "objects": [
    {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "crate"}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "crate"}]}
  ]
})";

TEST_F(RenderComponents, OwnMaterialCopyLeavesSharedMaterialAndOtherUsersAlone) {
    load(kTwoCratesOneMaterial);
    MeshRenderer& a = component<MeshRenderer>("A");
    MeshRenderer& b = component<MeshRenderer>("B");
    // The rest proves nothing unless both renderers really start from one material, so the test
    // stops here if they do not.
    ASSERT_EQ(a.sharedMaterial(), b.sharedMaterial());

    // The first call to material() gives A a copy of its own, and the colour is written to that
    // copy.
    a.material().colour = {1, 0, 0, 1};

    EXPECT_EQ(a.drawColour(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(b.drawColour(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    // Read through A itself: having its own copy does not change what A's shared material is. The
    // grey compares exactly because 0.5 has an exact float value.
    EXPECT_EQ(a.sharedMaterial()->colour, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    // The copy is made once: a second call hands back the same, already red, material.
    EXPECT_EQ(&a.material(), &a.material());
    EXPECT_EQ(a.material().colour, glm::vec4(1, 0, 0, 1));
}

TEST_F(RenderComponents, ChangingTheSharedMaterialRecoloursEveryUserWithoutACopy) {
    load(kTwoCratesOneMaterial);
    MeshRenderer& a = component<MeshRenderer>("A");
    MeshRenderer& b = component<MeshRenderer>("B");
    // B must take its copy before the shared colour changes, otherwise it would copy the green and
    // the check on blue below would fail.
    b.material().colour = {0, 0, 1, 1};

    // A never asked for a copy, so it draws straight from the shared material and turns green with
    // it.
    a.sharedMaterial()->colour = {0, 1, 0, 1};

    EXPECT_EQ(a.drawColour(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(b.drawColour(), glm::vec4(0, 0, 1, 1)) << "B's own copy must not follow the shared material";
    // Setting a shared material drops B's own copy, so its blue is gone and it draws the green
    // like A.
    b.setSharedMaterial(a.sharedMaterial());
    EXPECT_FALSE(b.hasOwnMaterial());
    EXPECT_EQ(b.drawColour(), glm::vec4(0, 1, 0, 1));
}

TEST_F(RenderComponents, MeshFieldTakesBuiltinNamesAndMeshAssets) {
    load(R"({
      "assets": {"wedge": {"type": "Mesh", "positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0, 1, 2]}},
      "objects": [
        {"name": "Ball", "components": [{"type": "MeshRenderer", "mesh": "sphere"}]},
        {"name": "Wedge", "components": [{"type": "MeshRenderer", "mesh": "wedge"}]}
      ]
    })");
    // Compares addresses, not contents: a built-in name must lead to the same mesh that
    // Mesh::builtin hands out.
    EXPECT_EQ(component<MeshRenderer>("Ball").mesh(), engine::Mesh::builtin("sphere").get());
    const engine::Mesh* wedge = component<MeshRenderer>("Wedge").mesh();
    ASSERT_NE(wedge, nullptr);
    // One normal per position, three here; checked before normals[0] is read below.
    ASSERT_EQ(wedge->normals.size(), 3u);
    // The edges (1,0,0) and (0,1,0) have the cross product (0,0,1), so the order of the indices
    // decides which way the normal points.
    EXPECT_TRUE(near(wedge->normals[0], {0, 0, 1})) << "normals are made from the triangle when absent";
}

// One row of the error table: a label that becomes the test's name, the scene to load, and a piece
// of text the error message must contain.
struct BadScene {
    const char* what;
    const char* json;
    const char* expected;
};

// Joins the scene fixture with GoogleTest's parameter interface, since TestWithParam would bring
// in a second Test base.
class RenderSceneErrors : public testsupport::SceneFixture, public ::testing::WithParamInterface<BadScene> {};

TEST_P(RenderSceneErrors, NameTheProblem) {
    // Looks for a part of the message only, so the wording around it may change; the full text is
    // printed when the part is not found.
    const std::string errors = loadErrors(GetParam().json);
    EXPECT_NE(errors.find(GetParam().expected), std::string::npos) << errors;
}

// Each scene is broken in one place, so the message can be tied to it. For example, indices 0, 1,
// 3 over three positions fail because the last valid index is 2, while indices 0, 1 fail because
// two of them make no whole triangle.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderSceneErrors,
    ::testing::Values(
        BadScene{"unknown mesh",
                 R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "mesh": "cubee"}]}]})",
                 "\"cubee\" is neither a built-in mesh"},
        BadScene{
            "index past the vertices",
            R"({"assets": {"m": {"type": "Mesh", "positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0, 1, 3]}}})",
            "is not a vertex"},
        BadScene{
            "indices not in threes",
            R"({"assets": {"m": {"type": "Mesh", "positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0, 1]}}})",
            "multiple of 3"},
        BadScene{"texture outside the assets",
                 R"({"assets": {"t": {"type": "Texture", "file": "../etc/passwd"}}})",
                 "must not leave the assets folder"},
        BadScene{"render texture without a size",
                 R"({"assets": {"t": {"type": "RenderTexture", "width": 64}}})", "needs \"height\""},
        BadScene{"unknown render setting", R"({"render": {"fogStrat": 3}, "objects": []})",
                 "unknown setting \"fogStrat\""},
        BadScene{"fog that ends before it starts",
                 R"({"render": {"fogStart": 30, "fogEnd": 10}, "objects": []})",
                 "fogEnd must be beyond fogStart"},
        BadScene{"unknown kind of light",
                 R"({"objects": [{"name": "L", "components": [{"type": "Light", "kind": "area"}]}]})",
                 "expected \"directional\", \"point\" or \"spot\""},
        BadScene{"shadow map too big", R"({"render": {"shadowSize": 100000}, "objects": []})",
                 "shadowSize must be 64 to 4096"},
        BadScene{"no exposure", R"({"render": {"exposure": 0}, "objects": []})", "exposure must be above 0"},
        BadScene{"lower floors dimmed upward",
                 R"({"render": {"dimFrom": -5, "dimTo": 0, "dimLevel": 0.5}, "objects": []})",
                 "dimTo must be below dimFrom"},
        BadScene{"material texture that is not a texture",
                 R"({"assets": {"m": {"type": "Material", "texture": "m"}}, "objects": []})", "m"}),
    [](const auto& info) {
        // GoogleTest allows no spaces in a parameter name, so "unknown mesh" becomes
        // "unknown_mesh". Two labels that differ only in such characters would give the same name,
        // which GoogleTest refuses.
        std::string name = info.param.what;
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(RenderComponents, RenderBlockSetsLightingAndFog) {
    load(R"({"render": {"ambient": [0.1, 0.2, 0.3], "fog": true, "fogColour": [0.2, 0.1, 0.1],
                        "fogStart": 5, "fogEnd": 40, "skyColour": [0, 0, 0.2]}, "objects": []})");
    const auto& s = scene->system<engine::RenderSystem>()->settings();
    // The scene gives three numbers for a colour and the setting holds four: the missing alpha is
    // filled in as 1.
    EXPECT_EQ(s.ambient, glm::vec4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(s.fogColour, glm::vec4(0.2f, 0.1f, 0.1f, 1));
    EXPECT_EQ(s.skyColour, glm::vec4(0, 0, 0.2f, 1));
    EXPECT_FLOAT_EQ(s.fogStart, 5);
    EXPECT_FLOAT_EQ(s.fogEnd, 40);
}

// One way of reading the line's points, with the world positions where the first and second must
// end up.
struct LineCase {
    const char* what;
    bool useWorldSpace;
    glm::vec3 expected0, expected1;
};

class LinePoints : public testsupport::SceneFixture, public ::testing::WithParamInterface<LineCase> {};

// The hand's line sits under a turned, scaled parent: local points must follow the parent's whole
// transform, world points must ignore it.
TEST_P(LinePoints, AreDrawnWhereTheirSpaceSaysTheyAre) {
    // The scene is put together around the flag, so both cases share the same arm and the same
    // points and differ in useWorldSpace alone.
    load(std::string(
             R"({"objects": [{"name": "Arm", "transform": {"position": [10, 0, 0], "rotation": [0, 90, 0],
      "scale": [2, 2, 2]}, "children": [{"name": "Line", "components": [{"type": "LineRenderer",
      "positions": [[0, 0, 0], [0, 0, 1]], "width": 0.05, "useWorldSpace": )") +
         (GetParam().useWorldSpace ? "true" : "false") + "}]}]}]}");
    // For the local case (0,0,1) is scaled to (0,0,2), turned to (2,0,0) and moved by the arm's
    // position to (12,0,0); the first point is only moved, to (10,0,0).
    const std::vector<glm::vec3> world = component<LineRenderer>("Arm/Line").worldPositions();
    ASSERT_EQ(world.size(), 2u);
    EXPECT_TRUE(near(world[0], GetParam().expected0)) << world[0].x << " " << world[0].y << " " << world[0].z;
    EXPECT_TRUE(near(world[1], GetParam().expected1)) << world[1].x << " " << world[1].y << " " << world[1].z;
}

INSTANTIATE_TEST_SUITE_P(Render, LinePoints,
                         ::testing::Values(LineCase{"world", true, {0, 0, 0}, {0, 0, 1}},
                                           // Yaw 90 turns +z to +x; scale 2 doubles the length.
                                           LineCase{"local", false, {10, 0, 0}, {12, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(RenderComponents, LinePositionCountKeepsPointsAndIgnoresMissingIndices) {
    makeScene();
    LineRenderer& line = scene->createObject("Line").addComponent<LineRenderer>();
    line.setPositionCount(2);
    line.setPosition(0, {1, 2, 3});
    line.setPosition(1, {4, 5, 6});

    // Growing keeps the two points already set and adds the third at the origin.
    line.setPositionCount(3);
    EXPECT_EQ(line.position(0), glm::vec3(1, 2, 3));
    EXPECT_EQ(line.position(1), glm::vec3(4, 5, 6));
    EXPECT_EQ(line.position(2), glm::vec3(0));

    // Shrinking cuts points off the end, so index 2 is out of range again for the call below.
    line.setPositionCount(2);
    line.setPosition(2, {9, 9, 9}); // a pole reached out of order: no such point, nothing happens
    // Setting a missing point must neither grow the line nor write over its last point.
    EXPECT_EQ(line.positionCount(), 2);
    EXPECT_EQ(line.position(1), glm::vec3(4, 5, 6));
}

TEST_F(RenderComponents, LineRibbonIsAsWideAsTheLineAndFacesTheEye) {
    // Three points make two segments, and each segment is two triangles of three corners: 2 * 2 *
    // 3 = 12. The eye and the line both lie in the plane y = 0, so the width has to spread along
    // y, 0.25 to either side.
    const auto triangles = engine::LineRibbon::build({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, 0.5f, {1, 0, -10});
    ASSERT_EQ(triangles.size(), 12u);
    for (glm::vec3 v : triangles) {
        EXPECT_NEAR(std::abs(v.y), 0.25f, 1e-5f);
        EXPECT_NEAR(v.z, 0.0f, 1e-5f) << "the ribbon must lie across the view ray, not along it";
    }
    // A single point has no direction to build along, so it gives an empty ribbon, not a
    // degenerate triangle.
    EXPECT_TRUE(engine::LineRibbon::build({{0, 0, 0}}, 0.5f, {0, 0, -10}).empty());
}

TEST_F(RenderComponents, MainCameraIsTheEnabledCameraTaggedMainCamera) {
    // Each of the first two cameras fails one condition: Preview lacks the tag and Off is disabled
    // below. Off also stands before Eye, so taking the first tagged camera would give the wrong
    // answer.
    load(R"({"objects": [
      {"name": "Preview", "components": [{"type": "Camera"}]},
      {"name": "Off", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]}
    ]})");
    component<Camera>("Off").setEnabled(false);
    EXPECT_EQ(Camera::main(*scene), &component<Camera>("Eye"));
    // An inactive object rules its camera out too. With none left the answer is null, without
    // falling back to the untagged Preview, so callers must expect null.
    object("Eye").setActive(false);
    EXPECT_EQ(Camera::main(*scene), nullptr);
}

TEST_F(RenderComponents, CamerasDrawRenderTexturesFirstThenScreenByDepth) {
    // The scene lists the cameras in neither of the right orders, and the texture camera has the
    // highest depth. It must still come first, so that its picture is ready when the screen is
    // drawn; after it the screen cameras follow from low depth to high, -1 before 5.
    load(R"({
      "assets": {"preview": {"type": "RenderTexture", "width": 64, "height": 64}},
      "objects": [
        {"name": "Front", "components": [{"type": "Camera", "depth": 5}]},
        {"name": "Back", "components": [{"type": "Camera", "depth": -1}]},
        {"name": "Preview", "components": [{"type": "Camera", "depth": 9, "targetTexture": "preview"}]}
      ]})");
    const auto order = scene->system<engine::RenderSystem>()->camerasInDrawOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &component<Camera>("Preview"));
    EXPECT_EQ(order[1], &component<Camera>("Back"));
    EXPECT_EQ(order[2], &component<Camera>("Front"));
}

TEST_F(RenderComponents, CameraLooksAlongItsForwardAxis) {
    load(
        R"({"objects": [{"name": "Eye", "transform": {"rotation": [0, 90, 0]}, "components": [{"type": "Camera"}]}]})");
    const Camera& eye = component<Camera>("Eye");
    // Yaw 90 looks along +x: a point there is in the middle of the view, in front.
    const glm::vec3 ahead = eye.worldToViewportPoint({5, 0, 0}, 16.0f / 9.0f);
    // Viewport points run from 0 to 1 across the view, so 0.5 is the middle, and z is the distance
    // ahead in world units, here 5.
    EXPECT_NEAR(ahead.x, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.z, 5.0f, 1e-4f);
    // Further +z is then to the left of the view.
    EXPECT_LT(eye.worldToViewportPoint({5, 0, 1}, 16.0f / 9.0f).x, 0.5f);
}

TEST_F(RenderComponents, TextMeasuresGrowWithTextAndLines) {
    const engine::Font* font = engine::Font::game();
    ASSERT_NE(font, nullptr) << "assets/fonts/DejaVuSans.ttf is missing";
    // Three texts at one size: the second is longer on the same line, and the third breaks the
    // same characters over two lines.
    const glm::vec2 one = font->measure("Chapter", 20);
    const glm::vec2 two = font->measure("Chapter 2", 20);
    const glm::vec2 lines = font->measure("Chapter\n2", 20);
    EXPECT_GT(one.x, 0.0f);
    EXPECT_GT(two.x, one.x);
    EXPECT_FLOAT_EQ(one.y, 20.0f);
    // The width is that of the widest line, and "2" is narrower than "Chapter".
    EXPECT_FLOAT_EQ(lines.x, one.x);
    // The first line counts as the text size and a further line adds the font's line height, so
    // two lines need not be 40 high.
    EXPECT_FLOAT_EQ(lines.y, 20.0f + font->lineHeight(20));
    // Width scales with the text size, so doubling 20 to 40 doubles it, within a small tolerance.
    EXPECT_NEAR(font->measure("Chapter", 40).x, one.x * 2, 0.01f);
}

TEST_F(RenderComponents, InspectorListsRegisteredFieldsAndFlipsBoolFields) {
    load(R"({"objects": [{"name": "Line", "components": [{"type": "LineRenderer", "width": 0.25,
      "useWorldSpace": false}]}]})");
    LineRenderer& line = component<LineRenderer>("Line");
    const auto rows = engine::Inspector::fieldRows(line);
    // Returns a copy of the row, but the flag inside it is a pointer, so it still leads to the
    // component.
    const auto row = [&](const std::string& name) {
        for (const auto& r : rows)
            if (r.name == name) return r;
        // The ASSERT macros return without a value and cannot be used in a lambda that returns a
        // row, so the failure is recorded and an empty row handed back.
        ADD_FAILURE() << "no row " << name;
        return engine::Inspector::FieldRow{};
    };
    EXPECT_EQ(row("width").value, "0.25");
    // A field that is not a bool has no flag, which is how a caller tells that it cannot be
    // flipped.
    EXPECT_EQ(row("width").flag, nullptr);
    // Points at the component's own bool, so writing through it changes the component at once; it
    // must not be used after the line is gone.
    bool* flag = row("useWorldSpace").flag;
    ASSERT_NE(flag, nullptr);
    *flag = true;
    EXPECT_TRUE(line.useWorldSpace());
}

} // namespace
