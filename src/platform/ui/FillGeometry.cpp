#include "platform/ui/FillGeometry.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

struct Mapper {
    glm::vec2 topLeft, size, uv0, uv1;
    glm::vec4 colour;

    // t is the position inside the rectangle, 0..1 on both axes, y down.
    Vertex2D at(glm::vec2 t) const { return {topLeft + t * size, uv0 + t * (uv1 - uv0), colour}; }
};

void addQuad(std::vector<Vertex2D>& out, const Mapper& m, glm::vec2 t0, glm::vec2 t1) {
    const Vertex2D a = m.at(t0), b = m.at({t1.x, t0.y}), c = m.at(t1), d = m.at({t0.x, t1.y});
    for (const Vertex2D& v : {a, b, c, a, c, d})
        out.push_back(v);
}

// Where a ray from the centre at the given clockwise angle from straight up leaves the unit square.
glm::vec2 edgePoint(float angle) {
    const glm::vec2 dir(std::sin(angle), -std::cos(angle));
    const float scale = 0.5f / std::max(std::abs(dir.x), std::abs(dir.y));
    return glm::vec2(0.5f) + dir * scale;
}

} // namespace

std::vector<Vertex2D> FillGeometry::build(glm::vec2 topLeft, glm::vec2 size, FillMethod method, float amount,
                                          glm::vec4 colour, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight) {
    const Mapper m{topLeft, size, uvTopLeft, uvBottomRight, colour};
    const float fill = method == FillMethod::None ? 1.0f : std::clamp(amount, 0.0f, 1.0f);
    std::vector<Vertex2D> out;
    if (fill <= 0.0f) return out;
    if (method != FillMethod::Radial) {
        addQuad(out, m, {0, 0}, {fill, 1});
        return out;
    }
    // The sweep is cut at the square's corners so each triangle's outer edge lies on one side.
    const float full = 2.0f * glm::pi<float>() * fill;
    const float quarter = glm::pi<float>() / 4.0f;
    std::vector<float> cuts{0.0f};
    for (float corner = quarter; corner < full; corner += 2.0f * quarter)
        cuts.push_back(corner);
    cuts.push_back(full);
    const Vertex2D centre = m.at({0.5f, 0.5f});
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        out.push_back(centre);
        out.push_back(m.at(edgePoint(cuts[i])));
        out.push_back(m.at(edgePoint(cuts[i + 1])));
    }
    return out;
}

} // namespace engine
