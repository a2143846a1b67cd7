/*
 * Keeps the settings of a rigid body and passes them on to the physics world. Each setter stores
 * its value first and then has PhysicsSystem refresh the object's bodies; while the component is
 * inactive it only stores. Forces become impulses on the body of the primary collider, and
 * velocities are read back from that same body.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Scene.h"

namespace engine {

GRIP_REGISTER(Rigidbody) {
    b.property("mass", &Rigidbody::mass, &Rigidbody::setMass);
    b.property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic);
    b.property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity);
}

namespace {

// Null while the component is inactive, so callers test the result before using it.
PhysicsSystem* systemOf(const Rigidbody& rb) {
    return rb.isActiveAndEnabled() ? rb.scene().system<PhysicsSystem>() : nullptr;
}

} // namespace

void Rigidbody::setMass(float mass) {
    // Keeps mass_ above zero: 0, -2 or NaN is stored as 0.0001.
    mass_ = mass > 0.0f ? mass : 1e-4f;
    if (auto* s = systemOf(*this)) s->refreshBodies(object());
}

void Rigidbody::setKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    if (auto* s = systemOf(*this)) s->refreshBodies(object());
}

void Rigidbody::setUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    if (auto* s = systemOf(*this)) s->refreshBodies(object());
}

void Rigidbody::onEnable() {
    if (auto* s = systemOf(*this)) s->refreshBodies(object());
}

void Rigidbody::onDisable() {
    // Asks the scene directly: systemOf gives null for an inactive component, which would skip
    // this refresh.
    if (auto* s = scene().system<PhysicsSystem>()) s->refreshBodies(object());
}

// Searched afresh on each call, so the answer may change as colliders are switched on or off.
Collider* Rigidbody::primaryCollider() const {
    for (Collider* c : object().getComponents<Collider>())
        if (c->isActiveAndEnabled() && c->bodyId() != kNoBody) return c;
    return nullptr;
}

// With mass 2 and a step of 0.02 s, an input of 10 becomes 0.2 for Force, 0.4 for Acceleration, 10
// for Impulse and 20 for VelocityChange.
glm::vec3 Rigidbody::toImpulse(glm::vec3 force, ForceMode mode) const {
    switch (mode) {
    case ForceMode::Force:
        return force * fixedDeltaTime();
    case ForceMode::Acceleration:
        return force * mass_ * fixedDeltaTime();
    case ForceMode::Impulse:
        return force;
    case ForceMode::VelocityChange:
        return force * mass_;
    }
    // Reached only by a value outside the enumerators, which then counts as an impulse.
    return force;
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
    PhysicsSystem* s = systemOf(*this);
    Collider* c = primaryCollider();
    if (!s || !c) return;
    s->world().applyCentralImpulse(c->bodyId(), toImpulse(force, mode));
}

void Rigidbody::addForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode) {
    PhysicsSystem* s = systemOf(*this);
    Collider* c = primaryCollider();
    if (!s || !c) return;
    s->world().applyImpulse(c->bodyId(), toImpulse(force, mode), position);
}

glm::vec3 Rigidbody::velocity() const {
    PhysicsSystem* s = systemOf(*this);
    Collider* c = primaryCollider();
    // Zero stands for "no body" as well as for a body at rest.
    return s && c ? s->world().linearVelocity(c->bodyId()) : glm::vec3(0.0f);
}

glm::vec3 Rigidbody::angularVelocity() const {
    PhysicsSystem* s = systemOf(*this);
    Collider* c = primaryCollider();
    return s && c ? s->world().angularVelocity(c->bodyId()) : glm::vec3(0.0f);
}

} // namespace engine
