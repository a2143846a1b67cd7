#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    GRIP_COMPONENT(SphereCollider)

public:
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    // A sphere stays round under uneven scale: the largest axis sets its size.
    ShapeDesc shape(const glm::vec3& scale) const override;
    glm::vec3 localHalfExtents() const override { return glm::vec3(radius_); }

private:
    float radius_ = 0.5f;
};

} // namespace engine
