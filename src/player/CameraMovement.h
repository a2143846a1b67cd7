#pragma once

#include "platform/physics/CharacterController.h"
#include "platform/scene/Component.h"
#include "platform/ui/Joystick.h"
#include "player/PlayerMotor.h"

namespace engine {
class UiSystem;
}
class GameSettings;

// Turns the player by finger drag on the right half of the screen (or by mouse in desktop mode)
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

    void CrouchPlayer();
    void StandPlayer();

    // The look settings: read from the stored settings before the first frame, and again from the
    // settings panel whenever the player changes them.
    void applySettings(const GameSettings& settings);
    float lookMultiplier() const { return lookMultiplier_; }
    bool invertLook() const { return invertLook_; }
    bool leftHanded() const { return leftHanded_; }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void turnBy(float pitchDelta, float yawDelta);
    bool onLookSide(float x, int screenWidth) const;
    bool onControl(int pointerId) const;

    float lookMultiplier_ = 1.0f;
    bool invertLook_ = false;
    bool leftHanded_ = false;
    engine::UiSystem* ui_ = nullptr;
};
