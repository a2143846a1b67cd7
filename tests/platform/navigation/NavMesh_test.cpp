/*
 * Builds navigation meshes straight from triangles, without a scene, and checks which input is
 * refused and which paths come out. Level gathers boxes into vertex and index arrays, and
 * NavMesh::build either returns a mesh or returns null and fills in the error text. findPath and
 * nearestPoint then question the mesh. The limits on the grid are tested on both sides, with cells
 * one unit wide so that lengths can be read as cell counts.
 */
#include "platform/navigation/NavMesh.h"
#include "platform/physics/MeshSource.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {

// Boxes as triangles, the way colliders hand them to the builder.
struct Level {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;

    void box(glm::vec3 centre, glm::vec3 half) { MeshSource::box(vertices, indices, centre, half); }

    // A failed build is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value. The caller gets null then and has to check for it before using the mesh.
    std::unique_ptr<NavMesh> build() {
        std::string error;
        auto mesh = NavMesh::build(vertices, indices, NavMeshSettings{}, error);
        EXPECT_TRUE(mesh) << error;
        return mesh;
    }
};

// Two pads of floor twelve units square, one at x = 0 and one ending at x = `length`; with cells one
// unit wide and the cell of border the builder adds on each side, the grid is length + 2 cells long.
// (Pads rather than one long floor keep the build quick.)
Level farApart(float length) {
    // The second box is centred at length - 6 and reaches 6 units either way, so it ends exactly
    // at `length`. Lengths under 12 would make the pads overlap.
    Level level;
    level.box({6, -0.5f, 6}, {6, 0.5f, 6});
    level.box({length - 6, -0.5f, 6}, {6, 0.5f, 6});
    return level;
}

} // namespace

TEST(NavMeshBuild, RefusesALevelWithNothingToWalkOn) {
    std::string error;
    EXPECT_FALSE(NavMesh::build({}, {}, NavMeshSettings{}, error));
    EXPECT_NE(error.find("no geometry"), std::string::npos);
    Level steepOnly;
    // The triangle lies in the plane x = 0, upright like a wall, so there is geometry but none of
    // it can be walked on.
    steepOnly.vertices = {{0, 0, 0}, {0, 10, 0}, {0, 0, 10}};
    steepOnly.indices = {0, 1, 2};
    EXPECT_FALSE(NavMesh::build(steepOnly.vertices, steepOnly.indices, NavMeshSettings{}, error));
}

TEST(NavMeshBuild, RefusesTriangleIndicesOutsideTheVertices) {
    std::string error;
    // Three vertices allow the indices 0 to 2.
    EXPECT_FALSE(NavMesh::build({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}, NavMeshSettings{}, error));
    EXPECT_NE(error.find("out of range"), std::string::npos);
}

TEST(NavMeshPath, GoesAroundAWallAndKeepsTheAgentRadiusFromIt) {
    Level level;
    level.box({0, -0.5f, 0}, {20, 0.5f, 20});
    level.box({0, 1, 0}, {5, 1, 0.25f});
    auto mesh = level.build();
    ASSERT_TRUE(mesh);
    NavPath path = mesh->findPath({0, 0, -5}, {0, 0, 5});
    EXPECT_TRUE(path.complete);
    // Start and end alone would be a straight line through the wall, so there must be at least one
    // corner between them.
    ASSERT_GE(path.points.size(), 3u);
    EXPECT_NEAR(path.points.back().z, 5.0f, 0.2f);
    for (std::size_t i = 1; i < path.points.size(); ++i) {
        glm::vec3 a = path.points[i - 1], b = path.points[i];
        // Checks points along each stretch too, because a stretch can cut through the wall while
        // both its ends are clear of it.
        for (float t = 0; t <= 1.0f; t += 0.05f) {
            glm::vec3 p = a + (b - a) * t;
            // The wall's half length and half thickness, each with 0.4 for the agent's radius.
            // Being clear along one axis is enough.
            bool beside = std::abs(p.x) >= 5.0f + 0.4f;
            bool clear = std::abs(p.z) >= 0.25f + 0.4f;
            EXPECT_TRUE(beside || clear) << "path passes the wall at " << p.x << ", " << p.z;
        }
    }
}

TEST(NavMeshPath, UnreachableDestinationEndsAtTheNearestReachablePoint) {
    Level level;
    level.box({0, -0.5f, 0}, {10, 0.5f, 10});
    level.box({0, 4.5f, 30}, {3, 0.5f, 3});
    auto mesh = level.build();
    ASSERT_TRUE(mesh);
    NavPath path = mesh->findPath({0, 0, 0}, {0, 5, 30});
    // An incomplete path still has points: it leads as far as the floor allows.
    EXPECT_FALSE(path.complete);
    ASSERT_FALSE(path.points.empty());
    // The floor ends at z = 10 and the mesh stops a little short of it, since the agent's radius
    // is kept from the edge.
    EXPECT_GT(path.points.back().z, 8.5f);
    EXPECT_LT(path.points.back().z, 10.0f);
    NavPath onMesh = mesh->findPath({0, 0, 0}, {5, 0, 5});
    EXPECT_TRUE(onMesh.complete);
}

TEST(NavMeshBuild, RefusesGridsTooLargeAndPointsThatAreNotNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Level level;
        const char* error; // null: the mesh builds
    };
    Level withNan = farApart(40), withInf = farApart(40);
    // No triangle uses the added vertex, and the build must refuse it all the same.
    withNan.vertices.push_back({5, nan, 5});
    withInf.vertices.push_back({-inf, 0, 5});
    Level stretchedWide, stretchedDeep;
    // 3e9 units wide, more than the 2147483647 an int can count.
    stretchedWide.box({0, -0.5f, 0}, {1.5e9f, 0.5f, 10});
    // Each end is a finite float, but the distance between them, 6e38, is past the largest float
    // and becomes infinite.
    stretchedDeep.box({0, -0.5f, 0}, {10, 0.5f, 3e38f});
    Level square;
    // 4200 cells a side is far below the limit for one side; it is the product, over 17 million
    // cells, that is too many.
    square.box({0, -0.5f, 0}, {2100, 0.5f, 2100});
    const Case cases[] = {
        {"a floor stretched wider than an int counts cells", stretchedWide, "too large"},
        {"a floor stretched as deep as a float goes", stretchedDeep, "too large"},
        {"a square floor of more cells than the limit", square, "too large"},
        {"floors one cell further apart than a side may be long", farApart(65534), "too large"},
        {"floors as far apart as a side may be long", farApart(65533), nullptr},
        {"a point that is not a number", withNan, "not a finite number"},
        {"an infinite point", withInf, "not a finite number"},
    };
    NavMeshSettings unitCells;
    // The expected limits rest on this. A length of 65533 makes 65535 cells with the border and
    // builds; 65534 makes 65536 and is refused.
    unitCells.cellSize = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto mesh = NavMesh::build(c.level.vertices, c.level.indices, unitCells, error);
        if (c.error) {
            EXPECT_FALSE(mesh);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            ASSERT_TRUE(mesh) << error;
            // The far end is where it is, not wrapped back towards the start.
            auto end = mesh->nearestPoint({65527, 0, 6}, 1.0f);
            ASSERT_TRUE(end);
            EXPECT_NEAR(end->x, 65527, 1.0f);
            // The pads do not touch, so there is no complete way from one to the other.
            EXPECT_FALSE(mesh->findPath({6, 0, 6}, {65527, 0, 6}).complete);
        }
    }
}
