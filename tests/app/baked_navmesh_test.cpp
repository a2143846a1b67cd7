// The navigation meshes shipped beside the play level: what a bake makes today, taken by the
// creature chapters instead of a build, and walked the same as a mesh built at load.
#include <gtest/gtest.h>

#include "app/HeadlessLevel.h"
#include "app/NavMeshBaker.h"
#include "platform/core/JsonText.h"
#include "platform/navigation/NavigationSystem.h"

namespace {

TEST(BakedNavMeshes, TheShippedFileIsWhatABakeMakesToday) {
    app::NavMeshBake bake;
    ASSERT_EQ(app::bakeNavMeshes("MC_maps", bake), std::nullopt);
    std::string shipped;
    ASSERT_EQ(engine::JsonText::readFile("assets/scenes/MC_maps.navmesh", shipped), std::nullopt);
    EXPECT_TRUE(shipped == bake.file) << "assets/scenes/MC_maps.navmesh is not what a bake makes today: run "
                                         "scripts/bake-navmesh and commit "
                                         "it. A bake makes:\n"
                                      << bake.report;
}

class ChapterFour : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(level_.load("MC_maps"), std::nullopt);
        nav_ = engine::NavigationSystem::of(level_.scene());
        ASSERT_TRUE(nav_ && nav_->mesh());
    }
    app::HeadlessLevel level_{4};
    engine::NavigationSystem* nav_ = nullptr;
};

TEST_F(ChapterFour, TakesItsMeshFromTheBakedFileAndItsPathsAreThoseOfABuiltOne) {
    EXPECT_EQ(nav_->meshSource(), engine::NavigationSystem::MeshSource::Baked);
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    nav_->gatherGeometry(vertices, indices);
    std::string error;
    auto built = engine::NavMesh::build(vertices, indices, nav_->settings(), error);
    ASSERT_TRUE(built) << error;
    const engine::NavMesh& baked = *nav_->mesh();
    EXPECT_EQ(baked.polygonCount(), built->polygonCount());
    // From the creature's corner of the ground floor, and back, to places all over the level: on the
    // mesh by the corners of its walls and floors.
    const glm::vec3 creature = level_.scene().find("/Chapters/Chapter4/Hunt/Brumvel")->transform().position();
    int complete = 0;
    for (std::size_t i = 0; i < vertices.size(); i += 7) {
        const auto onMesh = built->nearestPoint(vertices[i], 3.0f);
        if (!onMesh) continue;
        for (auto [from, to] : {std::pair{creature, *onMesh}, std::pair{*onMesh, creature}}) {
            const engine::NavPath a = baked.findPath(from, to), b = built->findPath(from, to);
            ASSERT_EQ(a.points, b.points) << "from vertex " << i;
            EXPECT_EQ(a.complete, b.complete);
            complete += a.complete;
        }
    }
    EXPECT_GT(complete, 20) << "the paths compared should reach across the level";
}

} // namespace
