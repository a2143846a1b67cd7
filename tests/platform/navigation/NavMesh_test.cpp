#include "platform/navigation/NavMesh.h"
#include "platform/physics/MeshSource.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Boxes as triangles, the way colliders hand them to the builder.
struct Level {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;

    void box(glm::vec3 centre, glm::vec3 half) { MeshSource::box(vertices, indices, centre, half); }

    std::unique_ptr<NavMesh> build() {
        std::string error;
        auto mesh = NavMesh::build(vertices, indices, NavMeshSettings{}, error);
        EXPECT_TRUE(mesh) << error;
        return mesh;
    }
};

} // namespace

TEST(NavMeshBuild, RefusesALevelWithNothingToWalkOn) {
    std::string error;
    EXPECT_FALSE(NavMesh::build({}, {}, NavMeshSettings{}, error));
    EXPECT_NE(error.find("no geometry"), std::string::npos);
    Level steepOnly;
    steepOnly.vertices = {{0, 0, 0}, {0, 10, 0}, {0, 0, 10}};
    steepOnly.indices = {0, 1, 2};
    EXPECT_FALSE(NavMesh::build(steepOnly.vertices, steepOnly.indices, NavMeshSettings{}, error));
}

TEST(NavMeshBuild, RefusesTriangleIndicesOutsideTheVertices) {
    std::string error;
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
    ASSERT_GE(path.points.size(), 3u);
    EXPECT_NEAR(path.points.back().z, 5.0f, 0.2f);
    for (std::size_t i = 1; i < path.points.size(); ++i) {
        glm::vec3 a = path.points[i - 1], b = path.points[i];
        for (float t = 0; t <= 1.0f; t += 0.05f) {
            glm::vec3 p = a + (b - a) * t;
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
    EXPECT_FALSE(path.complete);
    ASSERT_FALSE(path.points.empty());
    EXPECT_GT(path.points.back().z, 8.5f);
    EXPECT_LT(path.points.back().z, 10.0f);
    NavPath onMesh = mesh->findPath({0, 0, 0}, {5, 0, 5});
    EXPECT_TRUE(onMesh.complete);
}
