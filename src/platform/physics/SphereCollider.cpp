/*
 * Turns a radius and a scale into a sphere shape; a new radius is stored before reshape() is
 * called.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

GRIP_REGISTER(SphereCollider) {
    b.inherit<Collider>();
    b.property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    reshape();
}

ShapeDesc SphereCollider::shape(const glm::vec3& scale) const {
    // Mirrored axes count by size: radius 0.5 at scale (1, -3, 2) gives 1.5.
    glm::vec3 s = glm::abs(scale);
    ShapeDesc d;
    d.type = ShapeDesc::Type::Sphere;
    d.radius = radius_ * std::max({s.x, s.y, s.z});
    return d;
}

} // namespace engine
