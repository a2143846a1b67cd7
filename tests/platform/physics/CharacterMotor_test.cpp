/*
 * Moves a CharacterMotor through a small PhysicsWorld and checks where the capsule ends up and
 * which contacts it reports. The test owns the position: move() and recover() change `centre` in
 * place, and move() also returns flags for the sides that touched and fills `hits`. Gravity is the
 * caller's business, so walk() adds a downward speed to keep the character on the ground. Most
 * tests first stand for two steps to settle. The expected positions come from the shape's radius,
 * height and skin width.
 */
#include "platform/physics/CharacterMotor.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Seconds per step, so 50 steps are one second.
constexpr float kStep = 0.02f;

// A character of height 2 and radius 0.5 standing on a 40 x 40 floor whose top is at y = 0.
class CharacterMotorTest : public ::testing::Test {
protected:
    // The motor is built from the world, which therefore has to be declared before it. The centre
    // starts at half the height plus the skin, 1.02, which leaves the feet 0.02 above the floor.
    CharacterMotorTest() : motor(world, shape()) {
        floor = addBox({0, -0.5f, 0}, {20, 0.5f, 20});
        centre = {0, 1.0f + shape().skinWidth, 0};
    }

    static CharacterShape shape() {
        CharacterShape s;
        s.height = 2.0f;
        s.radius = 0.5f;
        s.skinWidth = 0.02f;
        s.stepOffset = 0.3f;
        s.slopeLimit = 45.0f;
        return s;
    }

    // Takes half sizes, so a box reaches `half` to either side of its position.
    BodyId addBox(glm::vec3 position, glm::vec3 half, BodyKind kind = BodyKind::Static,
                  glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        BodyDesc d;
        d.shape.halfExtents = half;
        d.kind = kind;
        d.position = position;
        d.rotation = rotation;
        return world.add(d);
    }

    // Walks with a velocity for a number of fixed steps, pinned to the ground like the player's walk.
    int walk(glm::vec3 velocity, int steps, float stick = 2.0f) {
        int flags = 0;
        for (int i = 0; i < steps; ++i) {
            glm::vec3 v = velocity;
            // Replaces a vertical speed of exactly zero, so a level walk presses down by 2 * 0.02
            // = 0.04 a step. A caller who gives any other y keeps it.
            if (v.y == 0.0f) v.y = -stick;
            flags = motor.move(centre, v * kStep, hits);
        }
        // The flags of the last step alone; a test that wants a contact from along the way has to
        // gather them step by step.
        return flags;
    }

    // Uses the motor's current height, so it stays right after setShape as long as the centre was
    // moved to suit.
    float feet() const { return centre.y - motor.shape().height * 0.5f; }

    PhysicsWorld world;
    CharacterMotor motor;
    BodyId floor = kNoBody;
    glm::vec3 centre;
    std::vector<CharacterHit> hits;
};

} // namespace

TEST_F(CharacterMotorTest, WalksTenUnitsPerSecondOnFlatGround) {
    walk({0, 0, 0}, 2);
    float startY = centre.y;
    int flags = walk({0, 0, 10}, 50);
    EXPECT_NEAR(centre.z, 10.0f, 1e-3f);
    EXPECT_NEAR(centre.y, startY, 1e-3f);
    // Equality, not a bit test: flat ground must not report a side contact as well.
    EXPECT_EQ(flags, CharacterMotor::kBelow);
    EXPECT_TRUE(motor.grounded());
}

TEST_F(CharacterMotorTest, SlidesAlongAWallMetAtFortyFiveDegrees) {
    addBox({0, 1, 3}, {10, 1, 0.5f});
    walk({0, 0, 0}, 2);
    glm::vec3 dir = glm::normalize(glm::vec3(1, 0, 1));
    int flags = 0;
    // Steps one at a time because walk() returns the last step's flags alone.
    for (int i = 0; i < 50; ++i)
        flags |= walk(dir * 10.0f, 1);
    EXPECT_TRUE(flags & CharacterMotor::kSides);
    // The wall's face is at z = 2.5; the capsule keeps its radius and skin away from it.
    EXPECT_NEAR(centre.z, 2.5f - 0.5f - 0.02f, 0.02f);
    // Along the wall the character keeps the part of its speed parallel to it, which is most of the
    // 7.07 units it would have covered in x; it never stops dead.
    EXPECT_GT(centre.x, 5.0f);
    // Sliding must not make the character faster than the part of its speed along the wall.
    EXPECT_LT(centre.x, 7.1f);
}

TEST_F(CharacterMotorTest, NeverPassesThroughAThinWallAtWalkingSpeed) {
    // The wall is 0.02 thick and a step covers 0.2, so a motor that looked only at where a step
    // ends could jump clean over it.
    addBox({0, 1, 2}, {10, 1, 0.01f});
    walk({0, 0, 0}, 2);
    int flags = walk({0, 0, 10}, 100);
    EXPECT_LT(centre.z, 2.0f - 0.5f);
    EXPECT_TRUE(flags & CharacterMotor::kSides);
}

struct StepCase {
    const char* name;
    float stepHeight;
    bool climbs;
};

class CharacterStepTable : public CharacterMotorTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(CharacterStepTable, ClimbsOnlyStepsWithinTheStepOffset) {
    const StepCase& c = GetParam();
    // The step lies from z = 3 to 7 with its top at stepHeight. Walking 60 steps at speed 5 covers
    // 6 units, so a character that climbs is still on top at the end.
    addBox({0, c.stepHeight * 0.5f, 5}, {5, c.stepHeight * 0.5f, 2});
    walk({0, 0, 0}, 2);
    walk({0, 0, 5}, 60);
    if (c.climbs) {
        EXPECT_GT(centre.z, 4.0f);
        EXPECT_NEAR(feet(), c.stepHeight + 0.02f, 0.03f);
        EXPECT_TRUE(motor.grounded());
    } else {
        // One that cannot climb stops a radius and a skin before the face, at about z = 2.48.
        EXPECT_LT(centre.z, 3.0f - 0.4f);
        EXPECT_NEAR(feet(), 0.02f, 0.03f);
    }
}

// The heights 0.28 and 0.35 lie on either side of the step offset of 0.3.
INSTANTIATE_TEST_SUITE_P(Heights, CharacterStepTable,
                         ::testing::Values(StepCase{"Low", 0.2f, true}, StepCase{"JustUnder", 0.28f, true},
                                           StepCase{"JustOver", 0.35f, false}, StepCase{"Wall", 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterMotorTest, LandsAfterAFallAndReportsBelow) {
    centre.y = 5.0f;
    float vy = 0.0f;
    int flags = 0;
    int steps = 0;
    // The fall of about 4 units takes some 45 steps; the bound keeps a miss from looping forever.
    while (!motor.grounded() && steps < 500) {
        vy -= 9.81f * kStep;
        flags = motor.move(centre, glm::vec3(0, vy, 0) * kStep, hits);
        ++steps;
    }
    EXPECT_TRUE(motor.grounded());
    EXPECT_TRUE(flags & CharacterMotor::kBelow);
    EXPECT_NEAR(feet(), 0.02f, 0.03f);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back().body, floor);
    EXPECT_NEAR(hits.back().normal.y, 1.0f, 1e-3f);
}

TEST_F(CharacterMotorTest, HitsACeilingAndReportsAbove) {
    addBox({0, 3.0f, 0}, {5, 0.5f, 5});
    walk({0, 0, 0}, 2);
    int flags = motor.move(centre, glm::vec3(0, 1.0f, 0), hits);
    EXPECT_TRUE(flags & CharacterMotor::kAbove);
    // The ceiling's underside is at 2.5, so the head stops a skin below it after rising about 0.46
    // of the 1.0 asked for.
    EXPECT_NEAR(centre.y + 1.0f, 2.5f - 0.02f, 0.03f);
    EXPECT_FALSE(motor.grounded());
}

TEST_F(CharacterMotorTest, RidesAPlatformThatMovesUpAndDown) {
    BodyId platform = addBox({0, 0.25f, 0}, {2, 0.25f, 2}, BodyKind::Kinematic);
    centre = {0, 0.5f + 1.0f + 0.02f, 0};
    walk({0, 0, 0}, 2);
    ASSERT_EQ(motor.ground(), platform);
    float y = 0.25f;
    auto ride = [&](float speed, int steps) {
        for (int i = 0; i < steps; ++i) {
            // `y` is the platform's centre, and its top is 0.25 higher. The platform moves first
            // and the character after it, 0.05 a step. Going down, that is more than the 0.04
            // which walk() presses, so the motor has to carry the character along or the gap would
            // grow by 0.01 a step.
            y += speed * kStep;
            world.setPose(platform, {0, y, 0}, glm::quat(1, 0, 0, 0));
            walk({0, 0, 0}, 1);
            EXPECT_NEAR(feet(), y + 0.25f + 0.02f, 0.05f) << "step " << i;
        }
    };
    ride(2.5f, 100);
    EXPECT_TRUE(motor.grounded());
    ride(-2.5f, 100);
    EXPECT_TRUE(motor.grounded());
}

TEST_F(CharacterMotorTest, IsPushedOutOfABodyThatMovedIntoIt) {
    walk({0, 0, 0}, 2);
    // The door's face is at x = 0.3 while the capsule reaches to 0.5, so they overlap by 0.2
    // without the character having moved.
    BodyId door = addBox({0.8f, 1, 0}, {0.5f, 1, 2}, BodyKind::Kinematic);
    (void)door;
    EXPECT_TRUE(motor.recover(centre));
    EXPECT_LE(centre.x, 0.8f - 0.5f - 0.5f + 1e-3f);
}

TEST_F(CharacterMotorTest, ShrinkingLetsItWalkUnderALowBeam) {
    // The beam's underside is at 1.75 - 0.5 = 1.25: too low for a height of 2, high enough for a
    // height of 1.
    addBox({0, 1.75f, 3}, {5, 0.5f, 0.5f});
    walk({0, 0, 0}, 2);
    walk({0, 0, 5}, 40);
    EXPECT_LT(centre.z, 2.5f);
    CharacterShape crouched = motor.shape();
    crouched.height = 1.0f;
    crouched.radius = 0.2f;
    // Half of the height lost, (2 - 1) / 2, which keeps the feet where they were. Left at the old
    // centre, the head would be at about 1.52 and still meet the beam.
    centre.y -= 0.5f;
    motor.setShape(crouched);
    walk({0, 0, 5}, 60);
    EXPECT_GT(centre.z, 4.0f);
}

TEST_F(CharacterMotorTest, ReportsACrateItRunsIntoOnce) {
    BodyId crate = addBox({0, 0.5f, 2}, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic);
    walk({0, 0, 0}, 2);
    int flags = 0;
    bool touched = false;
    // The crate's face is at z = 1.5, met after about ten steps of 0.1. The loop ends at the first
    // touch, so `flags` belongs to the step that made it.
    for (int i = 0; i < 20 && !touched; ++i) {
        flags = walk({0, 0, 5}, 1);
        int count = 0;
        for (const auto& h : hits)
            if (h.body == crate) ++count;
        touched = count > 0;
        // Within one move the same body must not be listed twice.
        EXPECT_LE(count, 1);
    }
    EXPECT_TRUE(touched);
    EXPECT_TRUE(flags & CharacterMotor::kSides);
}
