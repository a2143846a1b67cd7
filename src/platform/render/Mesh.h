#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Asset.h"

namespace engine {

// Triangle geometry. Normals are per vertex; colours are optional (white when absent). Code that
// changes the arrays at run time (a rope tube) calls markChanged() so the GL copy is refreshed.
//
// Asset type "Mesh": {"positions": [[x,y,z], ...], "indices": [0, 1, 2, ...], "normals": [...],
// "colours": [[r,g,b,a], ...]}; normals and colours are optional, indices come in threes.
struct Mesh : Asset {
    Mesh() = default;
    // Copies the geometry only; the copy makes its own GL buffers.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh() override;

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colours;
    std::vector<std::uint32_t> indices;
    // A solid whose every triangle winds counter-clockwise seen from outside (the built-in cube,
    // sphere, cylinder and capsule): its back faces are never seen, so drawing skips them.
    bool closed = false;
    // Flat faces only, each triangle's corners sharing its face's normal and colour (the built-in
    // cube, plane and quad): drawing works a face's lighting out once at its corners.
    bool flatFaces = false;
    // Fills the box round its vertices (the built-in cube): light that meets it stops there.
    bool solidBox = false;

    void markChanged() {
        dirty_ = true;
        ++changes_;
    }
    // Counts the changes made in place, so a frame can tell the mesh it drew is not the one before.
    std::uint64_t changes() const { return changes_; }
    // Fills missing normals from the triangles (area-weighted), so imported meshes still shade.
    void computeNormals();

    // One of "cube", "sphere", "cylinder", "capsule", "plane", "quad", shared by every user; null
    // for any other name.
    static std::shared_ptr<const Mesh> builtin(std::string_view name);
    static bool isBuiltinName(std::string_view name);

    // GL side, used by the renderer only; returns the vertex array or 0 without a GL context.
    unsigned ensureUploaded() const;
    int uploadedIndexCount() const { return uploadedIndexCount_; }
    // A sphere around the vertices as last uploaded (local space), for skipping meshes out of view.
    glm::vec3 boundsCentre() const { return boundsCentre_; }
    float boundsRadius() const { return boundsRadius_; }
    // Half the size of the box round the vertices (local space), centred on boundsCentre().
    glm::vec3 boundsHalfSize() const { return boundsHalfSize_; }

private:
    mutable bool dirty_ = true;
    std::uint64_t changes_ = 0;
    mutable unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    mutable unsigned generation_ = 0;
    mutable int uploadedIndexCount_ = 0;
    mutable glm::vec3 boundsCentre_{0.0f};
    mutable float boundsRadius_ = 0.0f;
    mutable glm::vec3 boundsHalfSize_{0.0f};
};

} // namespace engine
