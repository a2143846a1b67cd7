#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Color.h"
#include "platform/scene/Reflect.h"

namespace engine {

// One control point: where the curve passes, and the width factor and colour that the renderer
// blends between neighbouring points.
// Written in scenes as {"position": [x, y, z], "size": 1, "colour": [r, g, b, a]}.
struct SplinePoint {
    GRIP_RECORD(SplinePoint)

    glm::vec3 position{0.0f};
    float size = 1.0f;
    Color colour{1.0f, 1.0f, 1.0f, 1.0f};

    bool operator==(const SplinePoint&) const = default;
};

} // namespace engine
