/*
 * Makes the kinematic body of a touched ground piece dynamic; objects with other tags are ignored,
 * and a piece without a body is only logged.
 */
#include "player/PlayerDetectionSystem.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

GRIP_REGISTER(PlayerDetectionSystem) {
}

void PlayerDetectionSystem::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("ground")) return;
    engine::Rigidbody* body = other.object().getComponent<engine::Rigidbody>();
    if (!body) {
        log().info("ground piece " + other.object().path() + " has no rigid body; it stays where it is");
        return;
    }
    if (body->isKinematic()) body->setKinematic(false);
}
