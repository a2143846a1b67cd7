/*
 * Turns either a named built-in mesh or the vertex and triangle lists from the scene into the
 * geometry of a collider. localTriangles picks the source, and shape, localHalfExtents and
 * appendWorldTriangles build on it, so a collision shape, its extents and its world triangles
 * agree. onCreate repairs the written lists once, before they are relied on.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"
#include "platform/physics/MeshSource.h"
#include "platform/scene/Scene.h"

namespace engine {

GRIP_REGISTER(MeshCollider) {
    b.inherit<Collider>();
    b.property("mesh", &MeshCollider::mesh, &MeshCollider::setMesh);
    b.field("vertices", &MeshCollider::vertices_);
    b.field("triangles", &MeshCollider::triangles_);
}

// The name is checked before mesh_ changes, so a throw leaves the old mesh in place. An empty name
// is allowed and selects the written-out triangles.
void MeshCollider::setMesh(std::string name) {
    if (!name.empty() && !MeshSource::known(name)) throw LoadError("unknown mesh \"" + name + "\"");
    mesh_ = std::move(name);
    reshape();
}

void MeshCollider::onCreate() {
    // One bad index empties the whole list, since dropping a single corner would shift the corners
    // of the triangles after it. The break is needed because clear() invalidates the iterators of
    // this loop.
    for (int i : triangles_)
        if (i < 0 || std::size_t(i) >= vertices_.size()) {
            log().error("MeshCollider on " + object().path() + ": triangle index " + std::to_string(i) +
                        " is outside its " + std::to_string(vertices_.size()) +
                        " vertices; the mesh is left empty");
            triangles_.clear();
            break;
        }
    if (triangles_.size() % 3 != 0) {
        log().error("MeshCollider on " + object().path() + ": triangle list is not a multiple of three; " +
                    "the last corners are left out");
        // Integer division rounds down to whole triangles: 7 indices become 7 / 3 * 3 = 6.
        triangles_.resize(triangles_.size() / 3 * 3);
    }
}

void MeshCollider::localTriangles(std::vector<glm::vec3>& vertices,
                                  std::vector<std::uint32_t>& indices) const {
    // A named mesh wins; vertices_ and triangles_ are then ignored.
    if (!mesh_.empty()) {
        MeshSource::triangles(mesh_, vertices, indices);
        return;
    }
    // The output may already hold other geometry, so indices are shifted by its vertex count: with
    // 8 vertices present, index 2 is written as 10.
    auto base = std::uint32_t(vertices.size());
    vertices.insert(vertices.end(), vertices_.begin(), vertices_.end());
    for (int i : triangles_)
        if (i >= 0 && std::size_t(i) < vertices_.size()) indices.push_back(base + std::uint32_t(i));
    indices.resize(indices.size() / 3 * 3);
}

ShapeDesc MeshCollider::shape(const glm::vec3& scale) const {
    ShapeDesc d;
    d.type = ShapeDesc::Type::Mesh;
    localTriangles(d.vertices, d.indices);
    // Scale is baked into the vertices, while center_ is left out here because the body's pose
    // carries it.
    for (glm::vec3& v : d.vertices)
        v *= scale;
    return d;
}

// Measures from the local origin, not from the middle of the mesh: x running from -1 to 3 gives a
// half extent of 3. An empty mesh gives zero.
glm::vec3 MeshCollider::localHalfExtents() const {
    std::vector<glm::vec3> v;
    std::vector<std::uint32_t> i;
    localTriangles(v, i);
    glm::vec3 h(0.0f);
    for (const glm::vec3& p : v)
        h = glm::max(h, glm::abs(p));
    return h;
}

void MeshCollider::appendWorldTriangles(std::vector<glm::vec3>& vertices,
                                        std::vector<std::uint32_t>& indices) const {
    glm::mat4 world = transform().localToWorldMatrix();
    // Only vertices from start on are this collider's; earlier ones are already in world space.
    // center_ is added before the matrix, so it turns and scales with the object.
    auto start = vertices.size();
    localTriangles(vertices, indices);
    for (auto k = start; k < vertices.size(); ++k)
        vertices[k] = glm::vec3(world * glm::vec4(vertices[k] + center_, 1.0f));
}

} // namespace engine
