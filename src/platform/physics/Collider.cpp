#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

namespace engine {

GRIP_REGISTER(Collider) {
    b.field("isTrigger", &Collider::isTrigger_);
    b.field("center", &Collider::center_);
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
    position = t.position() + rotation * (center_ * t.lossyScale());
}

void Collider::appendWorldTriangles(std::vector<glm::vec3>& vertices,
                                    std::vector<std::uint32_t>& indices) const {
    glm::mat4 world = transform().localToWorldMatrix();
    glm::vec3 h = localHalfExtents();
    auto base = std::uint32_t(vertices.size());
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner = center_ + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        vertices.push_back(glm::vec3(world * glm::vec4(corner, 1.0f)));
    }
    // Counter-clockwise seen from outside, so Recast sees the top faces as facing up.
    static const std::uint32_t faces[36] = {0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2,
                                            1, 3, 7, 1, 7, 5, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
    for (std::uint32_t f : faces)
        indices.push_back(base + f);
}

} // namespace engine
