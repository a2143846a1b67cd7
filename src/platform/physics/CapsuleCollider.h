/*
 * Keeps a capsule's radius, height and axis, from which the overrides give the base collider its
 * shape and half extents.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    GRIP_COMPONENT(CapsuleCollider)

public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    // 0 along x, 1 along y, 2 along z.
    int direction() const { return direction_; }

protected:
    ShapeDesc shape(const glm::vec3& scale) const override;
    // Collider::appendWorldTriangles builds a box of these around center_, so the navigation mesh
    // gets no rounded ends.
    glm::vec3 localHalfExtents() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
