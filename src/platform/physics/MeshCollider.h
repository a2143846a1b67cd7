#pragma once

#include "platform/physics/Collider.h"

#include <string>

namespace engine {

// A triangle surface: a built-in mesh by name or triangles written out in the scene. It never
// moves under the solver; on a rigid body it is kinematic.
class MeshCollider : public Collider {
    GRIP_COMPONENT(MeshCollider)

public:
    std::string mesh() const { return mesh_; }
    // An unknown name is a scene error.
    void setMesh(std::string name);

    void appendWorldTriangles(std::vector<glm::vec3>& vertices,
                              std::vector<std::uint32_t>& indices) const override;

protected:
    void onCreate() override;
    ShapeDesc shape(const glm::vec3& scale) const override;
    glm::vec3 localHalfExtents() const override;

private:
    void localTriangles(std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices) const;

    std::string mesh_;
    std::vector<glm::vec3> vertices_;
    std::vector<int> triangles_;
};

} // namespace engine
