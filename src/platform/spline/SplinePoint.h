#pragma once

#include <glm/vec3.hpp>

#include <glm/vec4.hpp>

namespace engine {

// One control point: where the curve passes, and the width factor and colour that the renderer
// blends between neighbouring points.
struct SplinePoint {
    glm::vec3 position{0.0f};
    float size = 1.0f;
    glm::vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};

    bool operator==(const SplinePoint&) const = default;
};

} // namespace engine
