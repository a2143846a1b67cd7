#include "platform/physics/Collider.h"

#include "platform/physics/MeshSource.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

namespace engine {

GRIP_REGISTER(Collider) {
    b.field("isTrigger", &Collider::isTrigger_);
    // Through the setter, so a centre a script or the inspector writes moves the body too.
    b.property("center", &Collider::center, &Collider::setCenter);
}

void Collider::setTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    if (system_) system_->refreshCollider(*this);
}

void Collider::setCenter(glm::vec3 center) {
    center_ = center;
    if (system_) system_->syncCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return object().getComponentInParent<Rigidbody>();
}

void Collider::onEnable() {
    system_ = scene().system<PhysicsSystem>();
    if (system_) system_->addCollider(*this);
}

void Collider::onDisable() {
    if (system_) system_->removeCollider(*this);
    system_ = nullptr;
}

void Collider::reshape() {
    if (system_) system_->reshapeCollider(*this);
}

void Collider::bodyPose(glm::vec3& position, glm::quat& rotation) const {
    const Transform& t = transform();
    rotation = t.rotation();
    position = t.position();
    // Most colliders sit at their object's origin; the bodies of moving ones are placed every step.
    if (center_ != glm::vec3(0.0f)) position += rotation * (center_ * t.lossyScale());
}

void Collider::appendWorldTriangles(std::vector<glm::vec3>& vertices,
                                    std::vector<std::uint32_t>& indices) const {
    MeshSource::box(vertices, indices, center_, localHalfExtents(), transform().localToWorldMatrix());
}

} // namespace engine
