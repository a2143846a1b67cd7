/*
 * Drives a NavMeshAgent through levels loaded from JSON and judges it by where its object ends up.
 * A test sets a destination, lets the scene run with step() or stepSeconds(), then reads the
 * transform, the agent's state and the log. The distances and waiting times follow from the
 * numbers in kLevel, such as the speed of 4, so changing the level means working them out again.
 * The tests at the end load small levels of their own to check how the navigation settings are
 * read.
 */
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A 40 x 40 floor with a wall across the middle (x from -5 to 5 at z = 0) and a raised block far
// off that no ramp leads to; the creature starts south of the wall.
const char* kLevel = R"({
  "navigation": {"agentRadius": 0.4, "agentHeight": 2, "agentClimb": 0.3, "agentSlope": 45, "cellSize": 0.2,
                 "cellHeight": 0.1},
  "objects": [
    {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Wall", "transform": {"position": [0, 1, 0]}, "components": [{"type": "BoxCollider", "size": [10, 2, 0.5]}]},
    {"name": "Island", "transform": {"position": [15, 4, 15]},
     "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
    {"name": "Zone", "transform": {"position": [0, 1, 10]},
     "components": [{"type": "BoxCollider", "size": [40, 2, 1], "isTrigger": true}]},
    {"name": "Creature", "transform": {"position": [0, 0, -5]},
     "components": [{"type": "NavMeshAgent", "speed": 4, "acceleration": 20, "angularSpeed": 360,
                     "stoppingDistance": 0.2}]}
  ]})";

class AgentTest : public testsupport::SceneFixture {
protected:
    // The level has to be loaded before anything can be looked up in it. The fixture is made anew
    // for each test, so no test sees where another left the creature.
    AgentTest() {
        load(kLevel);
        agent = &component<NavMeshAgent>("Creature");
        creature = &object("Creature");
    }

    // Matches the wall in kLevel: a size of 10 x 0.5 gives halves of 5 and 0.25. It looks at the
    // creature's position alone, leaving out its radius and height.
    bool insideWall(glm::vec3 p) const { return std::abs(p.x) < 5.0f && std::abs(p.z) < 0.25f; }

    NavMeshAgent* agent = nullptr;
    Object* creature = nullptr;
};

} // namespace

TEST_F(AgentTest, WalksAroundTheWallToItsDestination) {
    ASSERT_TRUE(scene->system<NavigationSystem>()->mesh());
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->setDestination({0, 0, 5}));
    // The agent drops its path on arrival, which ends the loop. The bound of 600 steps makes a
    // creature that never arrives fail the check below instead of hanging the test.
    for (int i = 0; i < 60 * 10 && agent->hasPath(); ++i) {
        step();
        ASSERT_FALSE(insideWall(creature->transform().position())) << "frame " << i;
    }
    EXPECT_FALSE(agent->hasPath());
    glm::vec3 p = creature->transform().position();
    // The tolerance leaves room for the stopping distance of 0.2.
    EXPECT_NEAR(p.x, 0.0f, 0.3f);
    EXPECT_NEAR(p.z, 5.0f, 0.3f);
    EXPECT_NEAR(p.y, 0.0f, 0.15f);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AgentTest, TurnsTowardsWhereItWalks) {
    // The way leads along +x, which is a yaw of 90 degrees. At 360 degrees a second the turn takes
    // a quarter of a second, so one second is plenty.
    agent->setDestination({10, 0, -5});
    stepSeconds(1.0);
    EXPECT_NEAR(creature->transform().eulerAngles().y, 90.0f, 5.0f);
    EXPECT_GT(creature->transform().position().x, 1.0f);
}

TEST_F(AgentTest, StopsWhenSwitchedOffAndResumesFromWhereItWasPut) {
    agent->setDestination({0, 0, 5});
    stepSeconds(0.5);
    agent->setEnabled(false);
    glm::vec3 stopped = creature->transform().position();
    stepSeconds(1.0);
    // Compared exactly: an agent that is off must not touch the transform at all, not even to
    // settle it on the floor.
    EXPECT_EQ(creature->transform().position(), stopped);
    creature->transform().setPosition({-8, 0, 8});
    stepSeconds(0.5);
    EXPECT_EQ(creature->transform().position(), glm::vec3(-8, 0, 8));
    agent->setEnabled(true);
    // The path from before the switch is not taken up again; walking on needs a new destination.
    EXPECT_FALSE(agent->hasPath());
    ASSERT_TRUE(agent->setDestination({-8, 0, 3}));
    step();
    // One step after the restart the creature must still be near where it was put, not back at the
    // place where the agent was switched off.
    EXPECT_LT(glm::length(creature->transform().position() - glm::vec3(-8, 0, 8)), 0.5f);
    stepSeconds(4.0);
    EXPECT_NEAR(creature->transform().position().z, 3.0f, 0.3f);
    EXPECT_NEAR(creature->transform().position().x, -8.0f, 0.3f);
}

TEST_F(AgentTest, ObjectMovedByHandWhileOnWalksOnFromThere) {
    agent->setDestination({0, 0, 5});
    stepSeconds(0.3);
    // Puts the creature on the far side of the wall while the path is in use. The destination
    // stays, about 6.1 units away, which takes roughly 1.6 of the 3 seconds at speed 4.
    creature->transform().setPosition({6, 0, 6});
    stepSeconds(3.0);
    EXPECT_NEAR(creature->transform().position().z, 5.0f, 0.3f);
    EXPECT_NEAR(creature->transform().position().x, 0.0f, 0.3f);
}

TEST_F(AgentTest, UnreachableDestinationWalksToTheNearestPointAndWarnsOnce) {
    // True although the island's top at y = 4.5 cannot be walked to: the agent sets off for the
    // nearest point it can reach. Asking for the same place again must not repeat the warning.
    EXPECT_TRUE(agent->setDestination({15, 4.5f, 15}));
    agent->setDestination({15, 4.5f, 15});
    stepSeconds(12.0);
    int warnings = 0;
    for (const auto& line : log.lines())
        if (line.level == Log::Level::Warning && line.text.find("cannot be reached") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
    glm::vec3 p = creature->transform().position();
    // The nearest reachable floor lies around the island's foot, far from the start but still at y
    // = 0.
    EXPECT_GT(p.x, 10.0f);
    EXPECT_GT(p.z, 10.0f);
    EXPECT_NEAR(p.y, 0.0f, 0.15f);
    EXPECT_FALSE(agent->hasPath());
    // A reachable destination afterwards is walked to without a warning, and the next unreachable
    // one is told again.
    agent->setDestination({0, 0, 5});
    stepSeconds(8.0);
    EXPECT_NEAR(creature->transform().position().z, 5.0f, 0.3f);
    agent->setDestination({15, 4.5f, 15});
    warnings = 0;
    for (const auto& line : log.lines())
        if (line.text.find("cannot be reached") != std::string::npos) ++warnings;
    // The log still holds the first warning, so one new warning makes two.
    EXPECT_EQ(warnings, 2);
}

// The zone is as wide as the floor, so if it counted as solid there would be no way around it.
TEST_F(AgentTest, TriggerZonesAreNotPartOfTheMesh) {
    // The zone across z = 10 is a trigger: walking through it is possible.
    ASSERT_TRUE(agent->setDestination({0, 0, 15}));
    // The way is more than 20 units long, over 5 seconds at speed 4.
    stepSeconds(8.0);
    EXPECT_NEAR(creature->transform().position().z, 15.0f, 0.3f);
}

class NavigationSettings : public testsupport::SceneFixture {};

// One load must report the three mistakes together, without stopping at the first. The last
// differs from the real setting cellSize in one capital letter alone.
TEST_F(NavigationSettings, ReportsBadValuesByName) {
    std::string errors =
        loadErrors(R"({"navigation": {"agentRadius": -1, "walkableLayers": ["Lava"], "cellsize": 1},
                                        "objects": []})");
    EXPECT_NE(errors.find("navigation.agentRadius"), std::string::npos) << errors;
    EXPECT_NE(errors.find("unknown layer \"Lava\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("navigation.cellsize: unknown setting"), std::string::npos) << errors;
}

// The floor has no layer named, so it is left out, and the mesh consists of the pool from x = 25
// to 35.
TEST_F(NavigationSettings, OnlyWalkableLayersMakeTheMesh) {
    load(R"({"layers": {"Water": 4}, "navigation": {"walkableLayers": ["Water"]},
             "objects": [
               {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
                "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
               {"name": "Pool", "layer": "Water", "transform": {"position": [30, -0.5, 0]},
                "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
               {"name": "Fish", "transform": {"position": [30, 0, 0]}, "components": [{"type": "NavMeshAgent"}]}]})");
    const NavMesh* mesh = scene->system<NavigationSystem>()->mesh();
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->nearestPoint({30, 0, 0}, 1.0f));
    // There is floor at the origin, but not in a walkable layer, so nothing is found within one
    // unit.
    EXPECT_FALSE(mesh->nearestPoint({0, 0, 0}, 1.0f));
    EXPECT_TRUE(component<NavMeshAgent>("Fish").isOnNavMesh());
}
