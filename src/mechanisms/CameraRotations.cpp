/*
 * Starts one yaw tween lasting 999 × 16 = 15984 seconds, about 4.4 hours.
 */
#include "mechanisms/CameraRotations.h"

#include "platform/scene/Scene.h"

GRIP_REGISTER(CameraRotations) {
}

void CameraRotations::onStart() {
    scene().tweens().rotateYaw(transform(), kYawTo, kLegSeconds).pingPong(kLoops);
}
