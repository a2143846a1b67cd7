#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/ui/Joystick.h"

// Walks the player's body with the on-screen joystick at each physics step, at one speed of
// 10 units per second through the camera's view; applies gravity, jumps on request, plays the
// jump and landing sounds, and pushes loose bodies it runs into. Switched off, the body neither
// walks nor falls.
class PlayerMotor : public engine::Component {
    GRIP_COMPONENT(PlayerMotor)

    float m_JumpSpeed = 0;
    float m_StickToGroundForce = 0;
    float m_GravityMultiplier = 0;
    std::shared_ptr<engine::AudioClip> m_JumpSound;
    std::shared_ptr<engine::AudioClip> m_LandSound;
    engine::Ref<engine::Joystick> joy;
    engine::Ref<engine::Camera> m_ViewCamera;
    bool m_JumpRequested = false;
    glm::vec3 m_Velocity{0.0f};
    engine::Ref<engine::CharacterController> m_Body;
    int m_LastMoveFlags = 0;
    bool m_WasGrounded = false;
    bool m_InJump = false;
    engine::Ref<engine::AudioSource> m_SoundSource;

    static constexpr float kWalkSpeed = 10.0f;

    // Switched off (the chapter has not handed the player control yet), the body takes no jump:
    // one asked for meanwhile would otherwise go off the moment control comes.
    void Jump() {
        if (isActiveAndEnabled()) m_JumpRequested = true;
    }

protected:
    void onStart() override;
    void onFixedUpdate() override;
    void onUpdate() override;
    void onControllerHit(const engine::ControllerHit& hit) override;

private:
    void playSound(const std::shared_ptr<engine::AudioClip>& clip);
    glm::vec3 worldGravity() const;
};
