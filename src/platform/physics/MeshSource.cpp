#include "platform/physics/MeshSource.h"

namespace engine {

bool MeshSource::known(std::string_view name) {
    return name == "cube" || name == "plane";
}

bool MeshSource::triangles(std::string_view name, std::vector<glm::vec3>& vertices,
                           std::vector<std::uint32_t>& indices) {
    auto base = std::uint32_t(vertices.size());
    if (name == "cube") {
        for (int i = 0; i < 8; ++i)
            vertices.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        static const std::uint32_t faces[36] = {0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2,
                                                1, 3, 7, 1, 7, 5, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
        for (std::uint32_t f : faces)
            indices.push_back(base + f);
        return true;
    }
    if (name == "plane") {
        vertices.insert(vertices.end(), {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}});
        for (std::uint32_t f : {0u, 2u, 3u, 0u, 3u, 1u})
            indices.push_back(base + f);
        return true;
    }
    return false;
}

} // namespace engine
