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
    // The same with rounded corners of the given radius in pixels (at most half the shorter side,
    // so a square becomes a circle), its outline softened over a pixel so the curve does not
    // step. A horizontal fill cuts the rounded shape where it ends; a radial one keeps its corners
    // square.
    static std::vector<Vertex2D> buildRounded(glm::vec2 topLeft, glm::vec2 size, float radius,
                                              FillMethod method, float amount, glm::vec4 colour,
                                              glm::vec2 uvTopLeft = {0, 0}, glm::vec2 uvBottomRight = {1, 1});
};

} // namespace engine
