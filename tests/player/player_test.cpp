/*
 * Drives the player's body through simulated frames with scripted stick, touch and crouch input,
 * and checks where it goes, how it jumps and where it looks. The fixture puts the input in the
 * context before loading the scene, then lets the body settle so that tests start on the ground.
 * Time passes in frames of a sixtieth of a second, and input is set between them. The walking test
 * runs once per row of a small table of camera pitches.
 */
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "player/CameraMovement.h"
#include "player/PlayerMotor.h"
#include "player/PlayerShootController.h"
#include "support/SceneFixture.h"

namespace {

// The floor's top is at y = 0. The ledge's top is at y = 3 and it spans z 55 to 65, so a body
// walking north from its middle has five units before the edge.
const char* kGround = R"({
  "assets": {"jump": {"type": "AudioClip", "file": "audio/jump.wav"}, "land": {"type": "AudioClip", "file": "audio/land.wav"}},
  "objects": [
    {"name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"name": "Ledge", "transform": {"position": [0, 2.5, 60]}, "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
    {"name": "Stick", "components": [{"type": "Joystick"}]},
    {"name": "Crate", "transform": {"position": [0, 0.5, -30]}, "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 1}]},
    {"name": "Holder", "children": [
      {"name": "Player", "tag": "Player", "transform": {"position": [0, 1.0, 0]},
       "components": [
         {"type": "CharacterController", "height": 1.5, "radius": 0.5},
         {"type": "AudioSource"},
         {"type": "PlayerMotor", "m_JumpSpeed": 6, "m_StickToGroundForce": 10, "m_GravityMultiplier": 2,
          "m_JumpSound": "jump", "m_LandSound": "land", "joy": "/Stick"},
         {"type": "CameraMovement", "joy": "/Stick"}
       ],
       "children": [{"name": "Pivot", "children": [{"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]}]}
    ]}
  ]
})";

class Player : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        // The context takes ownership; the raw pointer kept here is for posting input during the
        // test.
        input = context.set(std::make_unique<engine::Input>());
        load(kGround);
        frames(30); // settle on the ground
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Opens the input frame ahead of the step, so a touch posted before this call is in
            // place when the components run.
            input->beginFrame();
            step();
        }
    }
    // Adding 0.5 before the cast rounds to the nearest frame; a product a hair under a whole
    // number would otherwise lose one.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    glm::vec3 pos() { return object("/Holder/Player").transform().position(); }
    PlayerMotor& motor() { return component<PlayerMotor>("/Holder/Player"); }
    CameraMovement& look() { return component<CameraMovement>("/Holder/Player"); }
    engine::CharacterController& body() { return component<engine::CharacterController>("/Holder/Player"); }
    engine::Input* input = nullptr;
};

// Speed along the ground for a camera pitch in degrees. The view's forward is flattened without
// being stretched back to full length: at 60 degrees, 10 * cos 60 = 5.
struct WalkCase {
    float pitch;
    float expectedSpeed;
};

class Walk : public Player, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Walk, FullDeflectionWalksTenUnitsASecondThroughTheCamerasView) {
    object("/Holder/Player/Pivot/Camera").transform().setLocalEulerAngles({GetParam().pitch, 0, 0});
    ASSERT_TRUE(body().isGrounded());
    input->setJoystickOverride(glm::vec2(0, 1));
    // Leaves the first frames of walking out of the measured second. The tolerance of 0.35 is
    // about two frames of travel at 10 units a second.
    frames(5);
    glm::vec3 from = pos();
    seconds(1.0);
    EXPECT_NEAR(pos().z - from.z, GetParam().expectedSpeed, 0.35f);
    EXPECT_NEAR(pos().x - from.x, 0.0f, 1e-3);
    input->setJoystickOverride(glm::vec2(0, 0));
    frames(3);
    glm::vec3 stopped = pos();
    frames(10);
    EXPECT_NEAR(glm::length(pos() - stopped), 0.0f, 1e-3) << "released stick stops at once";
}

INSTANTIATE_TEST_SUITE_P(Table, Walk, ::testing::Values(WalkCase{0, 10}, WalkCase{60, 5}),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores, so the cast
                             // drops the decimal point. Names must also be unique: two pitches
                             // with the same whole part would clash.
                             return "pitch" + std::to_string(static_cast<int>(info.param.pitch));
                         });

TEST_F(Player, JumpLiftsWithJumpSpeedAndHalfOfItWhileCrouched) {
    motor().Jump();
    // Two frames of gravity must leave more than 5 of the initial 6.
    frames(2);
    EXPECT_TRUE(motor().m_InJump);
    EXPECT_GT(motor().m_Velocity.y, 5.0f);
    seconds(2);
    EXPECT_TRUE(body().isGrounded());
    EXPECT_FALSE(motor().m_InJump);

    // Crouch is a request that the next frame acts on; isCrouched reports the outcome.
    look().Crouch = true;
    frames(1);
    EXPECT_TRUE(look().isCrouched);
    EXPECT_FLOAT_EQ(motor().m_JumpSpeed, 3.0f);
    EXPECT_FLOAT_EQ(body().height(), 1.0f);
    EXPECT_FLOAT_EQ(body().radius(), 0.2f);
    look().CrouchPlayer(); // a second crouch halves again; standing always restores
    EXPECT_FLOAT_EQ(motor().m_JumpSpeed, 1.5f);
    // From 1.5, doubling would give 3. Reaching 6 shows that standing puts back the original
    // speed, however often it was halved.
    look().StandPlayer();
    EXPECT_FLOAT_EQ(motor().m_JumpSpeed, 6.0f);
    EXPECT_FLOAT_EQ(body().height(), 1.5f);
}

// Held still (the chapter has not handed over control), the body takes neither a jump nor a
// crouch, and none asked for meanwhile goes off once control comes.
TEST_F(Player, HeldStillTheBodyNeitherJumpsNorCrouchesThenOrLater) {
    // The motor alone is switched off while the view component stays enabled, so the crouch has to
    // heed the motor's state too. Both requests are made while it is off and must be dropped, not
    // kept until it is enabled.
    motor().setEnabled(false);
    motor().Jump();
    look().Crouch = true;
    frames(2);
    EXPECT_FALSE(look().isCrouched);
    EXPECT_FLOAT_EQ(body().height(), 1.5f);
    motor().setEnabled(true);
    frames(2);
    EXPECT_FALSE(motor().m_InJump);
    EXPECT_FALSE(look().isCrouched);
    EXPECT_TRUE(body().isGrounded());
}

TEST_F(Player, CrouchLowersTheViewOverAThirdOfASecond) {
    look().Crouch = true;
    frames(1);
    // Ten frames in, about half of the way down, the view must be strictly between its ends. The
    // further 18 frames pass the third of a second, and the exact -0.5 shows that it stops on its
    // target.
    frames(9);
    float y = object("/Holder/Player/Pivot").transform().localPosition().y;
    EXPECT_LT(y, -0.1f);
    EXPECT_GT(y, -0.5f);
    seconds(0.3);
    EXPECT_FLOAT_EQ(object("/Holder/Player/Pivot").transform().localPosition().y, -0.5f);
}

TEST_F(Player, WalkingOffALedgeFallsFromRestAndLandsWithOneSound) {
    object("/Holder/Player").transform().setPosition({0, 4.0f, 60});
    seconds(1);
    ASSERT_TRUE(body().isGrounded());
    input->setJoystickOverride(glm::vec2(0, 1));
    int landings = 0;
    // 1 stands for "no fall seen yet". It keeps later departures from overwriting the first, and
    // fails the check below if the body never leaves the ledge.
    float firstFallSpeed = 1;
    for (int i = 0; i < 120; ++i) {
        // Read before the frame and compared with isGrounded() after it, so a change of footing is
        // counted in the frame where it happens.
        bool wasGrounded = motor().m_WasGrounded;
        frames(1);
        if (wasGrounded && !body().isGrounded() && firstFallSpeed == 1) firstFallSpeed = motor().m_Velocity.y;
        if (!wasGrounded && body().isGrounded()) ++landings;
    }
    EXPECT_EQ(firstFallSpeed, 0.0f) << "the fall starts at vertical speed 0";
    EXPECT_EQ(landings, 1);
    auto* source = object("/Holder/Player").getComponent<engine::AudioSource>();
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->id, "land");
    input->setJoystickOverride(glm::vec2(0, 0));
}

TEST_F(Player, OnlyTouchesOnTheRightHalfTurnTheView) {
    float yaw = object("/Holder/Player").transform().eulerAngles().y;
    input->postTouchDown(1, {100, 500});
    frames(1);
    input->postTouchMove(1, {900, 500}); // still on the left half (width 1920)
    frames(1);
    EXPECT_NEAR(object("/Holder/Player").transform().eulerAngles().y, yaw, 1e-4);
    // The finger went down on the left half, yet the whole move counts: its present place decides,
    // not where the touch began.
    input->postTouchMove(1, {1100, 500}); // now on the right half: 200 px -> 20 degrees
    frames(1);
    EXPECT_NEAR(object("/Holder/Player").transform().eulerAngles().y, yaw + 20.0f, 1e-3);
    input->postTouchMove(1, {1100, 600}); // dragging up looks up
    frames(1);
    // Angles are reported from 0 to 360, so 100 px of looking up, 10 degrees, reads as 350.
    EXPECT_NEAR(object("/Holder/Player").transform().eulerAngles().x, 350.0f, 1e-3);
}

TEST_F(Player, RunningIntoALooseCratePushesIt) {
    object("/Holder/Player").transform().setPosition({0, 1.0f, -27});
    // Turned south, the player faces the crate three units away; a second at 10 units a second
    // covers that gap with time left to push.
    object("/Holder/Player").transform().setEulerAngles({0, 180, 0});
    frames(10);
    glm::vec3 before = object("/Crate").transform().position();
    input->setJoystickOverride(glm::vec2(0, 1));
    seconds(1.0);
    input->setJoystickOverride(glm::vec2(0, 0));
    frames(30);
    EXPECT_LT(object("/Crate").transform().position().z, before.z - 0.2f);
}

} // namespace
