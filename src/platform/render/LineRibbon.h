#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Turns a polyline into flat triangles that face the eye, width units across: one quad per
// segment, with the corners at each inner point shared by both segments (a mitre limited to twice
// the width) so bends like the hand's line around poles show no gaps.
class LineRibbon {
public:
    static std::vector<glm::vec3> build(const std::vector<glm::vec3>& points, float width, glm::vec3 eye);
};

} // namespace engine
