#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Draw2D.h"

namespace engine {

enum class FillMethod { None, Horizontal, Radial };

// Triangles for an image filled part way, in screen pixels (y down). Horizontal fills from the left
// edge; radial sweeps clockwise from twelve o'clock, as a cooldown or progress ring does.
class FillGeometry {
public:
    static std::vector<Vertex2D> build(glm::vec2 topLeft, glm::vec2 size, FillMethod method, float amount,
                                       glm::vec4 colour, glm::vec2 uvTopLeft = {0, 0},
                                       glm::vec2 uvBottomRight = {1, 1});
};

} // namespace engine
