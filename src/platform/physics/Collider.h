#pragma once

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PhysicsSystem;
class Rigidbody;

// The base of every collider. A collider takes its tag and layer from its object; it is in the
// physics world while it is enabled on an active object. Without a rigid body on its object or
// above it, it is static.
class Collider : public Component {
    GRIP_COMPONENT(Collider)

public:
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 center);

    // The rigid body on this object or the nearest one above it.
    Rigidbody* attachedRigidbody() const;
    const std::string& tag() const { return object().tag(); }
    BodyId bodyId() const { return body_; }

    // The collider's surface in world space; the navigation mesh is built from these. Round shapes
    // give their bounding boxes, which is all a walkable surface needs of them.
    virtual void appendWorldTriangles(std::vector<glm::vec3>& vertices,
                                      std::vector<std::uint32_t>& indices) const;

protected:
    void onEnable() override;
    void onDisable() override;

    virtual ShapeDesc shape(const glm::vec3& scale) const = 0;
    // Where the shape's centre is in the world and how it is turned.
    virtual void bodyPose(glm::vec3& position, glm::quat& rotation) const;
    virtual bool isCharacter() const { return false; }
    // The shape in the collider's own frame, for appendWorldTriangles: half extents around center.
    virtual glm::vec3 localHalfExtents() const = 0;
    // After a size field changed at run time.
    void reshape();

    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};

private:
    friend class PhysicsSystem;

    PhysicsSystem* system_ = nullptr;
    BodyId body_ = kNoBody;
    BodyKind kind_ = BodyKind::Static;
    std::size_t slot_ = 0;
    // Waiting in the physics world's list of colliders whose objects moved.
    bool queued_ = false;
    glm::vec3 syncedPosition_{0.0f};
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 syncedScale_{1.0f};
    int syncedLayer_ = 0;
};

} // namespace engine
