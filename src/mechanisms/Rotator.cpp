/*
 * Turns the object by tweening its yaw from the current angle to that angle plus the change.
 * SetYaw writes each step and marks the turn as running; EndRotation clears the mark when the
 * tween completes.
 */
#include "mechanisms/Rotator.h"

#include "platform/core/Request.h"
#include "platform/scene/Scene.h"

GRIP_REGISTER(Rotator) {
    b.field("DebugRotatePositive", &Rotator::DebugRotatePositive);
    b.field("DebugRotateNegative", &Rotator::DebugRotateNegative);
    b.readOnly("isRotating", &Rotator::isRotating);
    b.op("RotateObjectPositive90", &Rotator::RotateObjectPositive90);
    b.op("RotateObjectNegative90", &Rotator::RotateObjectNegative90);
    b.op("RotateObjectPositive180", &Rotator::RotateObjectPositive180);
    b.op("RotateObjectNegative180", &Rotator::RotateObjectNegative180);
}

void Rotator::onUpdate() {
    // The debug flags go through the same methods as the bound operations, so the backward one is
    // refused during a turn too.
    if (engine::takeRequest(DebugRotatePositive)) RotateObjectPositive90();
    if (engine::takeRequest(DebugRotateNegative)) RotateObjectNegative90();
}

void Rotator::RotateObjectPositive90() {
    turn(90.0f);
}

void Rotator::RotateObjectNegative90() {
    if (isRotating) return;
    turn(-90.0f);
}

void Rotator::RotateObjectPositive180() {
    if (isRotating) return;
    turn(180.0f);
}

void Rotator::RotateObjectNegative180() {
    if (isRotating) return;
    turn(-180.0f);
}

// From the yaw as the transform reports it (0..360), so a turn back from 30 runs to -150.
void Rotator::turn(float change) {
    // The end angle is left unwrapped: from 350 a quarter turn runs to 440, so the yaw keeps
    // rising through 360 instead of sweeping back to 80.
    float from = transform().eulerAngles().y;
    scene()
        .tweens()
        .value(lifetime(), from, from + change, kTurnSeconds, [this](float yaw) { SetYaw(yaw); })
        .onComplete([this] { EndRotation(); });
}

void Rotator::SetYaw(float yaw) {
    isRotating = true;
    glm::vec3 e = transform().eulerAngles();
    transform().setEulerAngles({e.x, yaw, e.z});
}
