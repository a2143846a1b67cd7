/*
 * A box given by its full edge lengths; shape() applies the object's scale, while
 * localHalfExtents() leaves it out.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    GRIP_COMPONENT(BoxCollider)

public:
    glm::vec3 size() const { return size_; }
    void setSize(glm::vec3 size);

protected:
    ShapeDesc shape(const glm::vec3& scale) const override;
    glm::vec3 localHalfExtents() const override { return size_ * 0.5f; }

private:
    glm::vec3 size_{1.0f};
};

} // namespace engine
