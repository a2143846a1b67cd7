#include "player/CameraMovement.h"

#include "platform/core/Request.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

GRIP_REGISTER(CameraMovement) {
    b.field("pcControl", &CameraMovement::pcControl);
    b.field("Crouch", &CameraMovement::Crouch);
    b.field("joy", &CameraMovement::joy);
    b.field("controller", &CameraMovement::controller);
    b.field("characterBody", &CameraMovement::characterBody);
    b.field("viewPivot", &CameraMovement::viewPivot);
    b.field("isCrouched", &CameraMovement::isCrouched);
    b.field("lookSensitivity", &CameraMovement::lookSensitivity);
    b.field("standJumpSpeed", &CameraMovement::standJumpSpeed);
    b.op("CrouchPlayer", &CameraMovement::CrouchPlayer);
    b.op("StandPlayer", &CameraMovement::StandPlayer);
}

void CameraMovement::onStart() {
    viewPivot.reset(transform().child(0));
    controller.reset(getComponent<PlayerMotor>());
    characterBody.reset(getComponent<engine::CharacterController>());
    if (controller) standJumpSpeed = controller->m_JumpSpeed;
}

void CameraMovement::turnBy(float pitchDelta, float yawDelta) {
    glm::vec3 a = transform().eulerAngles();
    transform().setEulerAngles({a.x + pitchDelta, a.y + yawDelta, a.z});
}

void CameraMovement::onUpdate() {
    if (const engine::Input* input = scene().context().get<engine::Input>()) {
        if (!pcControl) {
            const int half = input->screenWidth() / 2;
            // Each finger on the right half turns by its own drag, so two fingers add up.
            for (const engine::Touch& t : input->touches())
                if (t.phase == engine::TouchPhase::Moved && t.position.x > static_cast<float>(half))
                    turnBy(-t.deltaPosition.y * lookSensitivity, t.deltaPosition.x * lookSensitivity);
        } else if (input->mouseButton(0) && !(joy && joy->joypressed)) {
            turnBy(-input->axis("Mouse Y") * lookSensitivity * 20.0f,
                   input->axis("Mouse X") * lookSensitivity * 20.0f);
        }
    }
    if (engine::takeRequest(Crouch)) {
        isCrouched = !isCrouched;
        if (isCrouched)
            CrouchPlayer();
        else
            StandPlayer();
    }
}

void CameraMovement::CrouchPlayer() {
    if (engine::Transform* pivot = viewPivot.get()) scene().tweens().moveLocalAxis(*pivot, 1, -0.5f, 0.3);
    if (controller) controller->m_JumpSpeed *= 0.5f;
    if (characterBody) {
        characterBody->setHeight(1.0f);
        characterBody->setRadius(0.2f);
    }
}

void CameraMovement::StandPlayer() {
    if (engine::Transform* pivot = viewPivot.get()) scene().tweens().moveLocalAxis(*pivot, 1, 0.0f, 0.3);
    if (controller) controller->m_JumpSpeed = standJumpSpeed;
    if (characterBody) {
        characterBody->setHeight(1.5f);
        characterBody->setRadius(0.5f);
    }
}
