/*
 * Registers the box's size as a property, so that loading it goes through setSize and reshape().
 */
#include "platform/physics/BoxCollider.h"

namespace engine {

GRIP_REGISTER(BoxCollider) {
    b.inherit<Collider>();
    b.property("size", &BoxCollider::size, &BoxCollider::setSize);
}

void BoxCollider::setSize(glm::vec3 size) {
    size_ = size;
    reshape();
}

ShapeDesc BoxCollider::shape(const glm::vec3& scale) const {
    ShapeDesc s;
    s.type = ShapeDesc::Type::Box;
    // Mirrored scales still give positive extents: size 2 at scale -3 gives 3.
    s.halfExtents = glm::abs(size_ * scale) * 0.5f;
    return s;
}

} // namespace engine
