/*
 * Supplies triangle lists for the built-in meshes and for arbitrary boxes, appending to the
 * caller's vectors and offsetting indices by the vertices already there.
 */
#include "platform/physics/MeshSource.h"

namespace engine {

// Keep these names in step with triangles(): MeshCollider checks a name here and later ignores the
// result of triangles(), so a name listed only here would silently give an empty mesh.
bool MeshSource::known(std::string_view name) {
    return name == "cube" || name == "plane";
}

bool MeshSource::triangles(std::string_view name, std::vector<glm::vec3>& vertices,
                           std::vector<std::uint32_t>& indices) {
    auto base = std::uint32_t(vertices.size());
    if (name == "cube") {
        box(vertices, indices, glm::vec3(0.0f), glm::vec3(0.5f));
        return true;
    }
    if (name == "plane") {
        vertices.insert(vertices.end(), {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}});
        // Corners 0, 2, 3 run along +z and then +x, which makes the face normal point to +y.
        for (std::uint32_t f : {0u, 2u, 3u, 0u, 3u, 1u})
            indices.push_back(base + f);
        return true;
    }
    return false;
}

void MeshSource::box(std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices, glm::vec3 centre,
                     glm::vec3 half, const glm::mat4& toWorld) {
    const auto base = std::uint32_t(vertices.size());
    // Each bit of i picks a side: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is binary 101,
    // so it lies at +x, -y, +z. The faces table depends on this numbering.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            centre + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        vertices.push_back(glm::vec3(toWorld * glm::vec4(corner, 1.0f)));
    }
    static const std::uint32_t faces[36] = {0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2,
                                            1, 3, 7, 1, 7, 5, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
    for (std::uint32_t f : faces)
        indices.push_back(base + f);
}

} // namespace engine
