/*
 * Describes a capsule along one local axis, with its height counted from tip to tip; changing
 * radius or height rebuilds the shape through reshape().
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

GRIP_REGISTER(CapsuleCollider) {
    b.inherit<Collider>();
    b.property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius);
    b.property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight);
    b.field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    reshape();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    reshape();
}

ShapeDesc CapsuleCollider::shape(const glm::vec3& scale) const {
    glm::vec3 s = glm::abs(scale);
    int axis = std::clamp(direction_, 0, 2);
    float along = s[axis];
    // The larger cross scale wins, since a capsule stays round.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    ShapeDesc d;
    d.type = ShapeDesc::Type::Capsule;
    d.axis = axis;
    d.radius = radius_ * across;
    // Never shorter than its two caps: radius 0.5 and height 2 at scale (3, 1, 1) along y give
    // radius 1.5 and height 3, a sphere.
    d.height = std::max(height_ * along, 2.0f * d.radius);
    return d;
}

glm::vec3 CapsuleCollider::localHalfExtents() const {
    glm::vec3 h(radius_);
    h[std::clamp(direction_, 0, 2)] = std::max(height_ * 0.5f, radius_);
    return h;
}

} // namespace engine
