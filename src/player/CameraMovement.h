#pragma once

#include "platform/physics/CharacterController.h"
#include "platform/scene/Component.h"
#include "platform/ui/Joystick.h"
#include "player/PlayerMotor.h"

// Turns the player by finger drag on the right half of the screen (or by mouse in desktop mode)
// and switches between standing and crouching.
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

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void turnBy(float pitchDelta, float yawDelta);
};
