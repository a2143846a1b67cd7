#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Where a mesh collider's triangles come from. For now: the built-in shapes by name, sized like the
// renderer's primitives (a unit cube, a 10 x 10 plane facing +y). Once meshes are shared assets this
// is the one place that reads them.
class MeshSource {
public:
    static bool known(std::string_view name);
    // Appends the named mesh in its object's local space; false for an unknown name.
    static bool triangles(std::string_view name, std::vector<glm::vec3>& vertices,
                          std::vector<std::uint32_t>& indices);
    // Appends a box of these half extents around centre, taken through toWorld: its 8 corners
    // and 12 triangles, counter-clockwise seen from outside, so the navigation mesh builder sees
    // the top face as facing up.
    static void box(std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices, glm::vec3 centre,
                    glm::vec3 half, const glm::mat4& toWorld = glm::mat4(1.0f));
};

} // namespace engine
