#pragma once

#include <cstdint>

#include "platform/physics/CharacterController.h"
#include "platform/scene/Component.h"
#include "platform/ui/Joystick.h"
#include "player/PlayerMotor.h"

namespace engine {
class Input;
class UiSystem;
} // namespace engine

// Turns the player by finger drag on the right half of the screen (or by mouse in desktop mode, or
// by the game controller's right stick)
// and switches between standing and crouching. The player's settings scale the turn, may invert
// looking up and down, and for left-handed play move the look to the left half. A finger that went
// down on an on-screen control (a button, the joystick) never turns the view.
class CameraMovement : public engine::Component {
    GRIP_COMPONENT(CameraMovement)

    bool pcControl = false;
    bool Crouch = false;
    engine::Ref<engine::Joystick> joy;
    engine::Ref<PlayerMotor> controller;
    engine::Ref<engine::CharacterController> characterBody;
    engine::Ref<engine::Transform> viewPivot;
    bool isCrouched = false;
    float lookSensitivity = 0.1f;
    float standJumpSpeed = 0;
    // Degrees a second the right stick turns the view at full deflection (sensitivity 1).
    static constexpr float kPadLookSpeed = 180.0f;

    void CrouchPlayer();
    void StandPlayer();

    // The look settings, read from the stored settings before the first frame and again whenever
    // they changed since (the settings panel stores each change the player makes), so a change
    // reaches the look at once without the panel knowing the look.
    float lookMultiplier() const { return look().multiplier; }
    bool invertLook() const { return look().invert; }
    bool leftHanded() const { return look().leftHanded; }

protected:
    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;

private:
    // The body is an upright capsule that never tilts, but the look pitches the whole player: the
    // eye, above the body's centre, would swing out of the body looking down (through a wall the
    // player stands against) and back looking up. It is kept straight over the centre instead, at
    // the height the stance gives it.
    void keepEyeOverBody();

    void turnBy(float pitchDelta, float yawDelta);
    void lookByPad(const engine::Input& input, float up);
    bool onLookSide(float x, int screenWidth) const;
    bool onControl(int pointerId) const;

    struct Look {
        float multiplier = 1.0f;
        bool invert = false;
        bool leftHanded = false;
    };
    const Look& look() const;

    mutable Look look_;
    mutable std::uint64_t lookRevision_ = 0;
    mutable bool lookRead_ = false;
    engine::UiSystem* ui_ = nullptr;
    engine::Ref<engine::Transform> eye_;
    glm::vec3 eyeOnPivot_{0.0f}; // where the scene puts the eye under the view pivot
};
