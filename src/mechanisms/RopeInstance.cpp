/*
 * Moves the object to the first contact point of a collision; other tags and collisions without
 * contacts are ignored.
 */
#include "mechanisms/RopeInstance.h"

#include "platform/physics/Collision.h"

GRIP_REGISTER(RopeInstance) {
}

void RopeInstance::onCollisionEnter(const engine::Collision& collision) {
    if (collision.tag != "RopeBander" || collision.contacts.empty()) return;
    transform().setPosition(collision.contacts.front().point);
}
