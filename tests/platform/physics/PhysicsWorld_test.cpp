/*
 * Tests PhysicsWorld on its own, with no scene, objects or components. Bodies are described by a
 * BodyDesc, added for an id, and then moved, pushed or changed through that id. After each step
 * the tests read the contacts that began in it, the body positions, or the result of a ray.
 * Several tables run one test body over many setups, including one that holds rays answered
 * through a memo against fresh casts after all sorts of changes.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace engine;

namespace {

// Takes half extents, so glm::vec3(0.5f) is a cube with edge 1. Mass keeps the default of BodyDesc
// unless the caller sets it before adding.
BodyDesc box(glm::vec3 position, glm::vec3 half, BodyKind kind = BodyKind::Static, int layer = 0,
             bool trigger = false) {
    BodyDesc d;
    d.shape.type = ShapeDesc::Type::Box;
    d.shape.halfExtents = half;
    d.kind = kind;
    d.layer = layer;
    d.trigger = trigger;
    d.position = position;
    return d;
}

// Tells whether the latest step reported the pair as newly touching. It accepts the ids in either
// order, since a test cannot know which becomes a. A pair that merely stays in touch gives false.
bool began(const PhysicsWorld& w, BodyId a, BodyId b) {
    return std::any_of(w.contactBegins().begin(), w.contactBegins().end(), [&](const ContactBegin& c) {
        return (c.a == a && c.b == b) || (c.a == b && c.b == a);
    });
}

} // namespace

struct RayCase {
    const char* name;
    glm::vec3 target;
    int layer;
    bool trigger;
    // One bit per layer: a body on layer 8 is seen only if bit 8 is set, and ~0u sees all layers.
    std::uint32_t mask;
    // Measured to the surface, not to the centre of the body.
    float maxDistance;
    bool raysHitTriggers;
    bool hits;
};

class RaycastTable : public ::testing::TestWithParam<RayCase> {};

TEST_P(RaycastTable, HitsOnlyWhatTheMaskDistanceAndTriggerSettingAllow) {
    const RayCase& c = GetParam();
    PhysicsWorld world;
    world.setRaysHitTriggers(c.raysHitTriggers);
    BodyId target = world.add(box(c.target, glm::vec3(0.5f), BodyKind::Static, c.layer, c.trigger));
    auto hit = world.raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), c.maxDistance, c.mask);
    ASSERT_EQ(hit.has_value(), c.hits);
    if (hit) {
        EXPECT_EQ(hit->body, target);
        // The target reaches 0.5 towards the origin, so one centred at z = 4 is hit at distance
        // 3.5 with a normal facing back along the ray.
        EXPECT_NEAR(hit->distance, c.target.z - 0.5f, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
        EXPECT_NEAR(hit->point.z, c.target.z - 0.5f, 1e-3f);
    }
}

// Distances turn on the near face: a centre at 5.4 has it at 4.9, within the reach of 5, while a
// centre at 6 has it at 5.5. The last case starts the ray inside the box, which spans z = -0.3 to
// 0.7, and expects no hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTable,
    ::testing::Values(RayCase{"WithinReachOnMaskedLayer", {0, 0, 4}, 8, false, 1u << 8, 5.0f, true, true},
                      RayCase{"LayerOutsideMask", {0, 0, 4}, 8, false, 1u << 0, 5.0f, true, false},
                      RayCase{"BeyondMaximumDistance", {0, 0, 6}, 8, false, 1u << 8, 5.0f, true, false},
                      RayCase{"SurfaceJustWithinDistance", {0, 0, 5.4f}, 0, false, ~0u, 5.0f, true, true},
                      RayCase{"TriggerHitWhenRaysHitTriggers", {0, 0, 3}, 0, true, ~0u, 5.0f, true, true},
                      RayCase{
                          "TriggerIgnoredWhenRaysSkipTriggers", {0, 0, 3}, 0, true, ~0u, 5.0f, false, false},
                      RayCase{"SolidHitWhenRaysSkipTriggers", {0, 0, 3}, 0, false, ~0u, 5.0f, false, true},
                      RayCase{"StartsInsideTheBody", {0, 0, 0.2f}, 0, false, ~0u, 5.0f, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorldRaycast, ReturnsTheNearestOfSeveralBodies) {
    PhysicsWorld world;
    // The farther body goes in first, so taking the first one added would give the wrong answer.
    world.add(box({0, 0, 4}, glm::vec3(0.5f)));
    BodyId nearer = world.add(box({0, 0, 2}, glm::vec3(0.5f)));
    // The direction has length 3 on purpose: the distance must still come back as 1.5 world units,
    // not as a multiple of the direction.
    auto hit = world.raycast(glm::vec3(0.0f), glm::vec3(0, 0, 3), 10.0f, ~0u);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, nearer);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
}

TEST(PhysicsWorldContacts, TriggerEntryIsReportedOncePerEntryAndAgainAfterLeaving) {
    PhysicsWorld world;
    BodyId zone = world.add(box({0, 0, 0}, glm::vec3(1.0f), BodyKind::Static, 0, true));
    BodyId mover = world.add(box({5, 0, 0}, glm::vec3(0.25f), BodyKind::Kinematic));
    // Places the mover, runs one step and tells whether that step began the contact. The boxes
    // reach 1 and 0.25 from their centres, so they overlap while x is below 1.25.
    auto stepAt = [&](float x) {
        world.setPose(mover, {x, 0, 0}, glm::quat(1, 0, 0, 0));
        world.step(0.02f);
        return began(world, zone, mover);
    };
    EXPECT_FALSE(stepAt(5.0f));
    EXPECT_TRUE(stepAt(0.5f));
    // Moved, yet still inside: a change of place alone is no new entry.
    EXPECT_FALSE(stepAt(0.4f));
    EXPECT_FALSE(stepAt(0.0f));
    EXPECT_FALSE(stepAt(5.0f));
    EXPECT_TRUE(stepAt(0.0f));
    // The list holds the begins of the last step only; the earlier entry at 0.5 is gone from it.
    ASSERT_EQ(world.contactBegins().size(), 1u);
    EXPECT_TRUE(world.contactBegins()[0].trigger);
}

TEST(PhysicsWorldContacts, TwoStaticBodiesNeverReportEvenWhenOverlapping) {
    PhysicsWorld world;
    BodyId a = world.add(box({0, 0, 0}, glm::vec3(1.0f), BodyKind::Static, 0, true));
    // A solid body overlapping a trigger, both static, so neither of them can start a contact.
    BodyId b = world.add(box({0.5f, 0, 0}, glm::vec3(1.0f)));
    world.step(0.02f);
    EXPECT_FALSE(began(world, a, b));
}

TEST(PhysicsWorldContacts, LayerMatrixKeepsPairsApart) {
    PhysicsWorld world;
    world.setLayersCollide(3, 4, false);
    BodyId a = world.add(box({0, 0, 0}, glm::vec3(1.0f), BodyKind::Static, 3, true));
    BodyId b = world.add(box({0.5f, 0, 0}, glm::vec3(0.5f), BodyKind::Kinematic, 4));
    world.step(0.02f);
    EXPECT_FALSE(began(world, a, b));
    // Neither body has moved since the last step. The change to the matrix alone must make the
    // next step find the pair.
    world.setLayersCollide(3, 4, true);
    world.step(0.02f);
    EXPECT_TRUE(began(world, a, b));
}

TEST(PhysicsWorldContacts, FallingBoxReportsCollisionWithPointsOnTheFloor) {
    PhysicsWorld world;
    BodyId floor = world.add(box({0, -0.5f, 0}, glm::vec3(10, 0.5f, 10)));
    BodyDesc crate = box({0, 1.0f, 0}, glm::vec3(0.5f), BodyKind::Dynamic);
    BodyId falling = world.add(crate);
    // Only compared with null after the loop. It points into the list of one step, which later
    // steps may replace, so it must not be read there.
    const ContactBegin* contact = nullptr;
    int beginsSeen = 0;
    for (int i = 0; i < 200; ++i) {
        world.step(0.02f);
        for (const auto& c : world.contactBegins())
            if ((c.a == floor && c.b == falling) || (c.a == falling && c.b == floor)) {
                ++beginsSeen;
                contact = &c;
                EXPECT_FALSE(c.trigger);
                // Must hold before points[0] is read below.
                ASSERT_FALSE(c.points.empty());
                for (const auto& p : c.points)
                    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
                glm::vec3 towardsA = c.points[0].normal;
                EXPECT_NEAR(std::abs(towardsA.y), 1.0f, 1e-3f);
                // The normal points towards body a. If a is the crate it must point up; if a is
                // the floor it points down, so the sign is turned before the check.
                EXPECT_GT(c.a == falling ? towardsA.y : -towardsA.y, 0.0f);
            }
    }
    EXPECT_NE(contact, nullptr);
    // The crate lands and then lies there for the rest of the 200 steps without a second begin.
    EXPECT_EQ(beginsSeen, 1);
    EXPECT_NEAR(world.position(falling).y, 0.5f, 0.02f);
}

TEST(PhysicsWorldBodies, ImpulseMovesADynamicBodyButNotAKinematicOne) {
    PhysicsWorld world;
    world.setGravity(glm::vec3(0.0f));
    BodyDesc d = box({0, 0, 0}, glm::vec3(0.5f), BodyKind::Dynamic);
    d.mass = 2.0f;
    BodyId loose = world.add(d);
    d.kind = BodyKind::Kinematic;
    d.position = {5, 0, 0};
    BodyId held = world.add(d);
    world.applyImpulse(loose, {4, 0, 0}, world.position(loose));
    world.applyImpulse(held, {4, 0, 0}, world.position(held));
    // Impulse 4 over mass 2 gives 2 units per second, readable before any step. Fifty steps of
    // 0.02 s are one second, hence x = 2 below.
    EXPECT_NEAR(world.linearVelocity(loose).x, 2.0f, 1e-4f);
    for (int i = 0; i < 50; ++i)
        world.step(0.02f);
    EXPECT_NEAR(world.position(loose).x, 2.0f, 1e-3f);
    EXPECT_EQ(world.position(held).x, 5.0f);
}

TEST(PhysicsWorldBodies, ImpulseOffCentreAlsoSpins) {
    PhysicsWorld world;
    world.setGravity(glm::vec3(0.0f));
    BodyId loose = world.add(box({0, 0, 0}, glm::vec3(0.5f), BodyKind::Dynamic));
    // Applied at the middle of the top face and along x, so its line passes 0.5 above the centre
    // of mass and produces a turn as well as a push.
    world.applyImpulse(loose, {1, 0, 0}, {0, 0.5f, 0});
    EXPECT_GT(glm::length(world.angularVelocity(loose)), 0.1f);
}

TEST(PhysicsWorldBodies, SettingAKinematicBodyLooseLetsItFall) {
    PhysicsWorld world;
    BodyId piece = world.add(box({0, 5, 0}, glm::vec3(0.1f), BodyKind::Kinematic));
    for (int i = 0; i < 10; ++i)
        world.step(0.02f);
    EXPECT_EQ(world.position(piece).y, 5.0f);
    // The mass is handed over with the new kind because a dynamic body needs one to fall.
    world.setKind(piece, BodyKind::Dynamic, 1.0f);
    for (int i = 0; i < 10; ++i)
        world.step(0.02f);
    // Ten steps are 0.2 s, about 0.2 units of fall under earth gravity, so the bound of 0.1 is
    // passed with room to spare.
    EXPECT_LT(world.position(piece).y, 4.9f);
}

// A pair with no loose body in it is looked at again only when one of its bodies was put somewhere;
// whichever of the two moves, entries come and go as the bodies do.
struct StillPairCase {
    const char* name;
    BodyKind zoneKind;
    // False makes the zone a solid wall; entries are expected to come and go in the same way.
    bool zoneIsTrigger;
    // Chooses which of the two bodies is put somewhere, so that both sides are shown to wake the
    // pair.
    bool moveZone;
};

class StillPairTable : public ::testing::TestWithParam<StillPairCase> {};

TEST_P(StillPairTable, EntersOnceWhileBothStandStillAndAgainAfterLeaving) {
    const StillPairCase& c = GetParam();
    PhysicsWorld world;
    BodyId zone = world.add(box({0, 0, 0}, glm::vec3(1.0f), c.zoneKind, 0, c.zoneIsTrigger));
    BodyId mover = world.add(box({5, 0, 0}, glm::vec3(0.25f), BodyKind::Kinematic));
    // The argument is the mover's offset from the zone, whichever body moves. With x = 0.5 the
    // zone goes to 4.5 and the mover stays at 5, half a unit away either way.
    auto place = [&](float x) {
        // Either the mover goes to x, or the zone goes to where the mover would then stand.
        if (c.moveZone)
            world.setPose(zone, {5.0f - x, 0, 0}, glm::quat(1, 0, 0, 0));
        else
            world.setPose(mover, {x, 0, 0}, glm::quat(1, 0, 0, 0));
    };
    auto step = [&] {
        world.step(0.02f);
        return began(world, zone, mover);
    };
    EXPECT_FALSE(step());
    place(0.5f);
    EXPECT_TRUE(step());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(step()) << "still, step " << i;
    // Looked at again because a body was placed, but the overlap never ended, so no second entry
    // may come.
    place(0.4f);
    EXPECT_FALSE(step());
    // Five units apart, and leaving is not a begin: this step and the next one stay silent.
    place(5.0f);
    EXPECT_FALSE(step());
    EXPECT_FALSE(step());
    place(0.0f);
    EXPECT_TRUE(step());
    EXPECT_FALSE(step());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StillPairTable,
    ::testing::Values(StillPairCase{"MoverIntoStaticTrigger", BodyKind::Static, true, false},
                      StillPairCase{"StaticTriggerOntoMover", BodyKind::Static, true, true},
                      StillPairCase{"MoverIntoStaticWall", BodyKind::Static, false, false},
                      StillPairCase{"StaticWallOntoMover", BodyKind::Static, false, true},
                      StillPairCase{"MoverIntoKinematicTrigger", BodyKind::Kinematic, true, false},
                      StillPairCase{"KinematicTriggerOntoMover", BodyKind::Kinematic, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A trigger learns whether it overlaps without contact points: a loose crate falling through a zone
// enters it once, a step of no time in between changes nothing, and it enters again after leaving.
TEST(PhysicsWorldContacts, ACrateFallingThroughATriggerEntersItOnceAndAgainAfterLeaving) {
    PhysicsWorld world;
    BodyId zone = world.add(box({0, 0, 0}, glm::vec3(1.0f), BodyKind::Static, 0, true));
    // Starts with its bottom at y = 2.75, above the zone's top at y = 1, so the entry happens
    // during the fall and not at the first step.
    BodyId crate = world.add(box({0, 3, 0}, glm::vec3(0.25f), BodyKind::Dynamic));
    int entries = 0;
    bool inside = false;
    for (int i = 0; i < 60; ++i) {
        world.step(0.02f);
        entries += began(world, zone, crate);
        // A step of zero time must not lose the overlap, which would cause another entry later,
        // and must not leave the previous step's begins in the list, which would count one entry
        // twice.
        world.step(0.0f);
        entries += began(world, zone, crate);
        // Shows that the crate really passed through the middle of the zone, so the count does not
        // rest on a graze.
        inside = inside || std::abs(world.position(crate).y) < 0.5f;
    }
    EXPECT_TRUE(inside);
    EXPECT_LT(world.position(crate).y, -2.0f);
    EXPECT_EQ(entries, 1);
    // Put back into the middle with gravity off and its falling speed removed, so it is still
    // there when the next step looks.
    world.setPose(crate, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    world.setGravityEnabled(crate, false);
    world.setLinearVelocity(crate, glm::vec3(0.0f));
    world.step(0.02f);
    EXPECT_TRUE(began(world, zone, crate));
}

TEST(PhysicsWorldBodies, ACrateAtRestIsWokenByAStaticBodyPutIntoIt) {
    PhysicsWorld world;
    world.add(box({0, -0.5f, 0}, glm::vec3(10, 0.5f, 10)));
    BodyId crate = world.add(box({0, 0.5f, 0}, glm::vec3(0.5f), BodyKind::Dynamic));
    // Its near face is at x = 2.5, well away from the crate, which ends at 0.5.
    BodyId door = world.add(box({3, 1, 0}, glm::vec3(0.5f, 1, 0.5f)));
    // Long enough for the crate to settle and sleep.
    for (int i = 0; i < 150; ++i)
        world.step(0.02f);
    const float restX = world.position(crate).x;
    // The door's face is now at x = 0.2, 0.3 deep in the crate. A sleeping crate must be woken to
    // be pushed out towards negative x.
    world.setPose(door, {0.7f, 1, 0}, glm::quat(1, 0, 0, 0));
    bool touched = false;
    for (int i = 0; i < 30; ++i) {
        world.step(0.02f);
        touched = touched || began(world, crate, door);
    }
    EXPECT_TRUE(touched);
    EXPECT_LT(world.position(crate).x, restX - 0.1f);
}

TEST(PhysicsWorldBodies, ACrateAtRestFallsWhenItsFloorIsTakenAway) {
    PhysicsWorld world;
    // The lower floor's top is at y = -5, far enough down that the crate is still in the air when
    // the test ends.
    world.add(box({0, -5.5f, 0}, glm::vec3(10, 0.5f, 10)));
    BodyId shelf = world.add(box({0, -0.5f, 0}, glm::vec3(2, 0.5f, 2)));
    BodyId crate = world.add(box({0, 0.5f, 0}, glm::vec3(0.5f), BodyKind::Dynamic));
    // Long enough for the crate to settle and sleep.
    for (int i = 0; i < 150; ++i)
        world.step(0.02f);
    EXPECT_NEAR(world.position(crate).y, 0.5f, 0.02f);
    world.remove(shelf);
    for (int i = 0; i < 30; ++i)
        world.step(0.02f);
    // Thirty steps are 0.6 s, roughly 1.8 units of fall under earth gravity, so passing -1 needs
    // the crate to wake almost at once.
    EXPECT_LT(world.position(crate).y, -1.0f);
}

// A ray kept in memo, asked again after something happened: its answer is the one a fresh cast
// gives, to the last bit, and what happened did change it where it should.
struct RayMemoCase {
    const char* name;
    // Ray from the origin along +z; the wall at z = 10 is hit, the floor below the ray is not.
    std::function<void(PhysicsWorld&, BodyId wall)> change;
    int steps;           // steps after the change, the ray asked after each
    bool askEveryStep;   // otherwise only after the last
    const char* expects; // "wall", "other" (something else) or "none"
};

class RayMemoTable : public ::testing::TestWithParam<RayMemoCase> {};

TEST_P(RayMemoTable, GivesWhatAFreshCastGives) {
    const RayMemoCase& c = GetParam();
    PhysicsWorld world;
    world.add(box({0, -1.2f, 0}, glm::vec3(20, 1, 20))); // top at y = -0.2
    const BodyId wall = world.add(box({0, 0, 10.5f}, glm::vec3(5, 5, 0.5f)));
    const glm::vec3 from(0.0f), ahead(0, 0, 1);
    // Belongs to the caller and outlives the single casts; the same memo is handed to each of
    // them.
    PhysicsWorld::RayMemo memo;
    const std::function<bool(BodyId)> all = [](BodyId) { return true; };
    const auto ask = [&] {
        // The memo is asked before the fresh cast, so the fresh one cannot bring anything up to
        // date on its behalf. Results are compared with EXPECT_EQ and not a tolerance, because a
        // kept answer has to be identical.
        const auto kept = world.raycast(memo, from, ahead, 20.0f, ~0u, all);
        const auto fresh = world.raycast(from, ahead, 20.0f, ~0u);
        EXPECT_EQ(kept.has_value(), fresh.has_value());
        if (kept && fresh) {
            EXPECT_EQ(kept->body, fresh->body);
            EXPECT_EQ(kept->distance, fresh->distance);
            EXPECT_EQ(kept->point, fresh->point);
            EXPECT_EQ(kept->normal, fresh->normal);
        }
        return kept;
    };
    // Gives the memo an answer to hold on to before the change; a first cast with an empty memo
    // would have nothing to get wrong.
    for (int i = 0; i < 3; ++i) {
        world.step(0.02f);
        ASSERT_EQ(ask()->body, wall);
    }
    c.change(world, wall);
    std::optional<RayHit> last;
    for (int i = 0; i < c.steps; ++i) {
        world.step(0.02f);
        if (c.askEveryStep || i + 1 == c.steps) last = ask();
    }
    // With zero steps the ray is asked straight after the change, so the memo has to notice it
    // without a step in between.
    if (c.steps == 0) last = ask();
    const std::string expects = c.expects;
    if (expects == "none") {
        EXPECT_FALSE(last);
    } else {
        ASSERT_TRUE(last);
        // "other" accepts any body except the wall; that it is the right one follows from the
        // comparison with the fresh cast.
        EXPECT_EQ(last->body == wall, expects == "wall");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RayMemoTable,
    ::testing::Values(
        RayMemoCase{"NothingHappens", [](PhysicsWorld&, BodyId) {}, 5, true, "wall"},
        RayMemoCase{"ABoxPutIntoTheRay",
                    [](PhysicsWorld& w, BodyId) {
                        const BodyId door = w.add(box({4, 0, 5}, glm::vec3(0.5f), BodyKind::Kinematic));
                        w.raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), 1.0f, ~0u); // puts it in
                        // Moves from x = 4 onto the ray, where its front at z = 4.5 hides the wall
                        // at z = 10.
                        w.setPose(door, {0, 0, 5}, glm::quat(1, 0, 0, 0));
                    },
                    0, true, "other"},
        RayMemoCase{"ABoxMovedBesideTheRayChangesNothing",
                    [](PhysicsWorld& w, BodyId) {
                        const BodyId door = w.add(box({4, 0, 5}, glm::vec3(0.5f), BodyKind::Kinematic));
                        w.step(0.02f);
                        // Now spans x = 2.5 to 3.5 and still misses the ray at x = 0, so the wall
                        // must remain the answer.
                        w.setPose(door, {3, 0, 5}, glm::quat(1, 0, 0, 0));
                    },
                    2, true, "wall"},
        RayMemoCase{"TheWallMovedAway",
                    [](PhysicsWorld& w, BodyId wall) {
                        // The near face goes to z = 29.5, beyond the ray's reach of 20.
                        w.setPose(wall, {0, 0, 30}, glm::quat(1, 0, 0, 0));
                    },
                    1, true, "none"},
        RayMemoCase{"TheWallNudgedAlongTheRay",
                    [](PhysicsWorld& w, BodyId wall) {
                        // Same body, slightly larger distance: a memo that only checked which body
                        // was hit would return the old number and fail the exact comparison.
                        w.setPose(wall, {0, 0, 10.5001f}, glm::quat(1, 0, 0, 0));
                    },
                    0, true, "wall"},
        RayMemoCase{"TheWallTakenOut", [](PhysicsWorld& w, BodyId wall) { w.remove(wall); }, 0, true, "none"},
        RayMemoCase{"TheWallOnAnotherLayer", [](PhysicsWorld& w, BodyId wall) { w.setLayer(wall, 3); }, 1,
                    true, "wall"},
        RayMemoCase{"ATriggerInFrontWhileRaysSeeTriggers",
                    [](PhysicsWorld& w, BodyId) {
                        // The trigger is added and stepped while rays pass through triggers.
                        // Turning the setting back on is then the only thing that changes the
                        // answer, from the wall to the trigger's face at z = 2.5.
                        w.setRaysHitTriggers(false);
                        w.add(box({0, 0, 3}, glm::vec3(0.5f), BodyKind::Static, 0, true));
                        w.step(0.02f);
                        w.setRaysHitTriggers(true);
                    },
                    0, true, "other"},
        RayMemoCase{"APillarGrownIntoTheRay",
                    [](PhysicsWorld& w, BodyId) {
                        const BodyId pillar = w.add(box({2, 0, 5}, glm::vec3(0.5f)));
                        w.step(0.02f);
                        ShapeDesc wide;
                        wide.halfExtents = glm::vec3(3, 0.5f, 0.5f);
                        // Half a width of 3 around x = 2 covers x = -1 to 5, so the pillar now
                        // stands across the ray without having moved.
                        w.setShape(pillar, wide);
                    },
                    0, true, "other"},
        RayMemoCase{"ACrateFallingThroughTheRay",
                    [](PhysicsWorld& w, BodyId) {
                        // Falls from y = 3 and lands on the floor's top at -0.2. Its centre then
                        // rests at 0.05 and it covers y = -0.2 to 0.3, so it stays in the ray at y
                        // = 0.
                        w.add(box({0, 3, 5}, glm::vec3(0.25f), BodyKind::Dynamic));
                        w.step(0.02f);
                    },
                    120, true, "other"},
        // Fallen, settled and asleep before the ray is asked again: the answer kept is older than
        // the last step, and the crate moved while it was not asked.
        RayMemoCase{"ACrateThatFellAndSleptWhileTheRayWasNotAsked",
                    [](PhysicsWorld& w, BodyId) {
                        w.add(box({0, 3, 5}, glm::vec3(0.25f), BodyKind::Dynamic));
                    },
                    150, false, "other"},
        // A crate pushed off the ray while it rests in it.
        RayMemoCase{"ACratePushedOutOfTheRay",
                    [](PhysicsWorld& w, BodyId) {
                        // Made at exactly that resting height, so the hundred steps that follow
                        // only let it settle.
                        const BodyId crate = w.add(box({0, 0.05f, 5}, glm::vec3(0.25f), BodyKind::Dynamic));
                        for (int i = 0; i < 100; ++i)
                            w.step(0.02f);
                        // Without gravity the upward speed of 1 is kept: the bottom clears the ray
                        // after about 0.2 units, and in 2 s the crate never comes back down into
                        // it.
                        w.setGravityEnabled(crate, false);
                        w.setLinearVelocity(crate, {0, 1, 0});
                    },
                    100, true, "wall"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorldRaycast, ABodyRefusedIsLookedThroughAndTheOneBehindIsHitAsBefore) {
    PhysicsWorld world;
    const BodyId zone = world.add(box({0, 0, 2}, glm::vec3(0.5f), BodyKind::Static, 0, true));
    const BodyId wall = world.add(box({0, 0, 5}, glm::vec3(0.5f)));
    const auto seen = world.raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), 10.0f, ~0u);
    // The filter returns false for the trigger, and the cast must go on behind it instead of
    // ending without a hit.
    const auto through =
        world.raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), 10.0f, ~0u, [&](BodyId id) { return id != zone; });
    ASSERT_TRUE(seen && through);
    EXPECT_EQ(seen->body, zone);
    EXPECT_EQ(through->body, wall);
    EXPECT_NEAR(through->distance, 4.5f, 1e-3f);
}

// A settled world, every body asleep and nothing put anywhere, steps without Bullet working
// through it; what touched still touches, so nothing enters again, and the first change is heard.
TEST(PhysicsWorldContacts, ASettledWorldKeepsItsTouchesAndHearsTheFirstChange) {
    PhysicsWorld world;
    const BodyId floor = world.add(box({0, -0.5f, 0}, glm::vec3(10, 0.5f, 10)));
    // Stands on the floor and reaches x = 2, so the crate at the origin is inside the zone and on
    // the floor at the same time.
    const BodyId zone = world.add(box({0, 1, 0}, glm::vec3(2, 1, 2), BodyKind::Static, 0, true));
    const BodyId crate = world.add(box({0, 0.5f, 0}, glm::vec3(0.5f), BodyKind::Dynamic));
    int zoneEntries = 0, floorTouches = 0;
    // Four seconds, enough to settle and sleep. Each began() adds 0 or 1, so the sums count the
    // reports over the whole run.
    for (int i = 0; i < 200; ++i) {
        world.step(0.02f);
        zoneEntries += began(world, zone, crate);
        floorTouches += began(world, floor, crate);
    }
    EXPECT_EQ(zoneEntries, 1);
    EXPECT_EQ(floorTouches, 1);
    const glm::vec3 rest = world.position(crate);
    // Slid out of the zone along the floor and set back where it lay: an entry again, and on the
    // floor all along.
    world.setPose(crate, {6, 0.5f, 0}, glm::quat(1, 0, 0, 0));
    // At x = 6 the crate spans 5.5 to 6.5, outside the zone but still over the floor, which
    // reaches to 10.
    world.step(0.02f);
    EXPECT_FALSE(began(world, zone, crate));
    // Takes the settled pose and the present rotation, so the crate goes back without being
    // dropped or tilted and the zone is the only thing it newly meets.
    world.setPose(crate, rest, world.rotation(crate));
    world.step(0.02f);
    EXPECT_TRUE(began(world, zone, crate));
    // Covers the time in which the crate settles again: neither the zone nor the floor may report
    // it a second time.
    for (int i = 0; i < 100; ++i) {
        world.step(0.02f);
        EXPECT_FALSE(began(world, zone, crate)) << "step " << i;
        EXPECT_FALSE(began(world, floor, crate)) << "step " << i;
    }
}
