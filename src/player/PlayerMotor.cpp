/*
 * Splits the motion between the physics step and the frame. The physics step builds a velocity
 * from the joystick and gravity and moves the character controller; the frame update takes the
 * pad's jump and compares the ground contact with the last frame's to catch landings and
 * walked-off edges. Both write the vertical speed, and m_InJump tells a jump from a plain fall.
 * The flags of the last move decide whether a body that was hit gets pushed.
 */
#include "player/PlayerMotor.h"

#include "options/PadControls.h"
#include "platform/input/Input.h"
#include "platform/physics/ControllerHit.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

GRIP_REGISTER(PlayerMotor) {
    b.field("m_JumpSpeed", &PlayerMotor::m_JumpSpeed);
    b.field("m_StickToGroundForce", &PlayerMotor::m_StickToGroundForce);
    b.field("m_GravityMultiplier", &PlayerMotor::m_GravityMultiplier);
    b.field("m_JumpSound", &PlayerMotor::m_JumpSound);
    b.field("m_LandSound", &PlayerMotor::m_LandSound);
    b.field("joy", &PlayerMotor::joy);
    b.readOnly("m_ViewCamera", &PlayerMotor::m_ViewCamera);
    b.field("m_JumpRequested", &PlayerMotor::m_JumpRequested);
    // Found at start or kept by the motor as it moves.
    b.readOnly("m_Velocity", &PlayerMotor::m_Velocity);
    b.readOnly("m_Body", &PlayerMotor::m_Body);
    b.readOnly("m_LastMoveFlags", &PlayerMotor::m_LastMoveFlags);
    b.readOnly("m_WasGrounded", &PlayerMotor::m_WasGrounded);
    b.readOnly("m_InJump", &PlayerMotor::m_InJump);
    b.readOnly("m_SoundSource", &PlayerMotor::m_SoundSource);
    b.op("Jump", &PlayerMotor::Jump);
}

void PlayerMotor::onStart() {
    m_Body.reset(getComponent<engine::CharacterController>());
    m_ViewCamera.reset(engine::Camera::main(scene()));
    m_SoundSource.reset(getComponent<engine::AudioSource>());
}

glm::vec3 PlayerMotor::worldGravity() const {
    // Without a physics system in the scene, plain downward gravity of 9.81 stands in.
    if (auto* physics = engine::PhysicsSystem::of(scene())) return physics->world().gravity();
    return {0.0f, -9.81f, 0.0f};
}

void PlayerMotor::playSound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (engine::AudioSource* source = m_SoundSource.get()) {
        // Jump and landing share one source, so each sound replaces the clip set by the other.
        source->setClip(clip);
        source->play();
    }
}

void PlayerMotor::onFixedUpdate() {
    engine::CharacterController* body = m_Body.get();
    if (!body) return;
    // Without a joystick the body does not walk, but it still falls and jumps.
    glm::vec2 stick = joy ? joy->direction() : glm::vec2(0.0f);
    glm::vec2 walk = stick;
    if (engine::Camera* camera = m_ViewCamera.get()) {
        // The camera's pitch counts: looking down shortens the step; the vertical part is dropped.
        glm::vec3 world = camera->transform().transformDirection({stick.x, 0.0f, stick.y});
        // With the camera pitched 60 degrees down, a full forward stick leaves a horizontal part
        // of 0.5, so the walk goes at 5 units per second.
        walk = {world.x, world.z};
    }
    m_Velocity.x = walk.x * kWalkSpeed;
    m_Velocity.z = walk.y * kWalkSpeed;

    float dt = fixedDeltaTime();
    if (body->isGrounded()) {
        // Pressing down keeps the controller in contact with the floor, so the next step still
        // finds it grounded.
        m_Velocity.y = -m_StickToGroundForce;
        // The request is used up only on the ground; one made in the air stays set until the first
        // grounded step.
        if (m_JumpRequested) {
            m_Velocity.y = m_JumpSpeed;
            playSound(m_JumpSound);
            m_InJump = true;
            m_JumpRequested = false;
        }
    } else {
        // Gravity adds up step by step: at -9.81, a multiplier of 2 and a step of 0.02 s, the
        // vertical speed drops by about 0.39 each time.
        m_Velocity += worldGravity() * m_GravityMultiplier * dt;
    }
    m_LastMoveFlags = body->move(m_Velocity * dt);
}

void PlayerMotor::onUpdate() {
    // The pad's jump is the Jump button's: the same request, under the same rule.
    if (const engine::Input* input = scene().context().get<engine::Input>();
        input && PadControls::pressed(*input, settings(), PadControls::Jump))
        Jump();
    engine::CharacterController* body = m_Body.get();
    if (!body) return;
    bool grounded = body->isGrounded();
    if (!m_WasGrounded && grounded) {
        playSound(m_LandSound);
        m_Velocity.y = 0;
        m_InJump = false;
    }
    // Walked off an edge: the fall starts from rest, not at the ground-holding speed.
    if (!grounded && !m_InJump && m_WasGrounded) m_Velocity.y = 0;
    // Stored last, because both tests above need the previous frame's value.
    m_WasGrounded = grounded;
}

void PlayerMotor::onControllerHit(const engine::ControllerHit& hit) {
    // Standing on a crate (only ground in the last move) does not push it.
    if (m_LastMoveFlags == engine::CharacterController::Below) return;
    engine::Rigidbody* rb = hit.rigidbody;
    if (!rb || rb->isKinematic() || !m_Body) return;
    // The push is an impulse of a tenth of the body's velocity, so 1 at a speed of 10; applied at
    // the contact point, it can also turn the thing that was hit.
    rb->addForceAtPosition(m_Body->velocity() * 0.1f, hit.point, engine::ForceMode::Impulse);
}
