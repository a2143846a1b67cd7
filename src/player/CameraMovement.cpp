#include "player/CameraMovement.h"

#include "options/GameSettings.h"
#include "options/PadControls.h"
#include "platform/core/Request.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/ui/UiSystem.h"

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
    ui_ = scene().system<engine::UiSystem>();
    if (engine::Transform* pivot = viewPivot.get(); pivot && pivot->childCount() > 0) {
        eye_.reset(pivot->child(0));
        eyeOnPivot_ = eye_->localPosition();
    }
}

const CameraMovement::Look& CameraMovement::look() const {
    const engine::Settings& stored = settings();
    if (!lookRead_ || stored.revision() != lookRevision_) {
        const GameSettings s = GameSettings::read(stored);
        look_ = {s.lookSensitivity(), s.invertLook(), s.leftHanded()};
        lookRevision_ = stored.revision();
        lookRead_ = true;
    }
    return look_;
}

// The half of the screen split with integer division: right of it, or left of it when left-handed.
bool CameraMovement::onLookSide(float x, int screenWidth) const {
    const float half = static_cast<float>(screenWidth / 2);
    return look().leftHanded ? x < half : x > half;
}

bool CameraMovement::onControl(int pointerId) const {
    return ui_ && ui_->pointerOnControl(pointerId);
}

void CameraMovement::turnBy(float pitchDelta, float yawDelta) {
    glm::vec3 a = transform().eulerAngles();
    transform().setEulerAngles({a.x + pitchDelta, a.y + yawDelta, a.z});
}

void CameraMovement::onUpdate() {
    if (const engine::Input* input = scene().context().get<engine::Input>()) {
        const float perPixel = lookSensitivity * look().multiplier;
        const float up = look().invert ? -1.0f : 1.0f;
        if (!pcControl) {
            // Each finger on the look half turns by its own drag, so two fingers add up.
            for (const engine::Touch& t : input->touches())
                if (t.phase == engine::TouchPhase::Moved && onLookSide(t.position.x, input->screenWidth()) &&
                    !onControl(t.id))
                    turnBy(-t.deltaPosition.y * perPixel * up, t.deltaPosition.x * perPixel);
        } else if (input->mouseButton(0) && !(joy && joy->joypressed) &&
                   !onControl(engine::Input::mousePointerId)) {
            turnBy(-input->axis("Mouse Y") * perPixel * 20.0f * up,
                   input->axis("Mouse X") * perPixel * 20.0f);
        }
        lookByPad(*input, up);
        // The pad's crouch is the Crouch button's request, served below under the same rule.
        if (PadControls::pressed(*input, settings(), PadControls::Crouch)) Crouch = true;
    }
    // The body crouches only when it may move: the chapter holds it still until it hands over control.
    if (engine::takeRequest(Crouch) && (!controller || controller->isActiveAndEnabled())) {
        isCrouched = !isCrouched;
        if (isCrouched)
            CrouchPlayer();
        else
            StandPlayer();
    }
}

// The right stick turns at a rate, not by a distance: kPadLookSpeed degrees a second at full
// deflection, times the look sensitivity, on a square curve so that a small push aims finely.
void CameraMovement::lookByPad(const engine::Input& input, float up) {
    const glm::vec2 stick = input.padRightStick();
    if (stick == glm::vec2(0.0f)) return;
    const float reach = glm::length(stick);
    const glm::vec2 rate = stick * reach * kPadLookSpeed * look().multiplier;
    const float dt = static_cast<float>(deltaTime());
    turnBy(-rate.y * dt * up, rate.x * dt);
}

void CameraMovement::onLateUpdate() {
    keepEyeOverBody();
}

// After the stance tween's step, so a crouch lowers the eye straight down.
void CameraMovement::keepEyeOverBody() {
    engine::Transform* pivot = viewPivot.get();
    engine::Transform* eye = eye_.get();
    if (!pivot || !eye) return;
    const glm::vec3 angles = transform().eulerAngles();
    const glm::quat upright = engine::Transform::fromEuler({0.0f, angles.y, 0.0f});
    const glm::vec3 onPivot = pivot->localPosition();
    // Where eye and pivot would stand if the player only turned, back in the player's own frame.
    const glm::vec3 wanted = glm::inverse(transform().rotation()) * (upright * (onPivot + eyeOnPivot_));
    const glm::vec3 local = wanted - onPivot;
    if (glm::any(glm::greaterThan(glm::abs(local - eye->localPosition()), glm::vec3(1e-6f))))
        eye->setLocalPosition(local);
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
