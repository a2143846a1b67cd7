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

Vertex2D mix(const Vertex2D& a, const Vertex2D& b, float t) {
    return {a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t, a.colour + (b.colour - a.colour) * t};
}

// Keeps the part of the triangle left of x = edge, as one or two triangles.
void addClipped(std::vector<Vertex2D>& out, const Vertex2D (&tri)[3], float edge) {
    Vertex2D kept[4];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const Vertex2D& a = tri[i];
        const Vertex2D& b = tri[(i + 1) % 3];
        const bool aIn = a.pos.x <= edge, bIn = b.pos.x <= edge;
        if (aIn) kept[n++] = a;
        if (aIn != bIn) kept[n++] = mix(a, b, (edge - a.pos.x) / (b.pos.x - a.pos.x));
    }
    for (int i = 1; i + 1 < n; ++i)
        for (const Vertex2D& v : {kept[0], kept[i], kept[i + 1]})
            out.push_back(v);
}

} // namespace

std::vector<Vertex2D> FillGeometry::buildRounded(glm::vec2 topLeft, glm::vec2 size, float radius,
                                                 FillMethod method, float amount, glm::vec4 colour,
                                                 glm::vec2 uvTopLeft, glm::vec2 uvBottomRight) {
    const float r = std::min(radius, std::min(size.x, size.y) * 0.5f);
    if (method == FillMethod::Radial || !(r >= 0.5f))
        return build(topLeft, size, method, amount, colour, uvTopLeft, uvBottomRight);
    const float fill = method == FillMethod::None ? 1.0f : std::clamp(amount, 0.0f, 1.0f);
    std::vector<Vertex2D> out;
    if (fill <= 0.0f) return out;

    // The outline, clockwise on screen from the top-left corner's arc, each point with the way
    // out of the shape. A quarter circle takes more steps the larger it is.
    const int steps = std::clamp(static_cast<int>(std::sqrt(r) * 1.5f), 2, 16);
    const glm::vec2 centres[4] = {topLeft + glm::vec2(r, r), topLeft + glm::vec2(size.x - r, r),
                                  topLeft + size - glm::vec2(r, r), topLeft + glm::vec2(r, size.y - r)};
    const Mapper m{topLeft, size, uvTopLeft, uvBottomRight, colour};
    const auto vertexAt = [&](glm::vec2 p, float alpha) {
        Vertex2D v = m.at((p - topLeft) / size);
        v.colour.a *= alpha;
        return v;
    };
    std::vector<Vertex2D> inner, outer;
    inner.reserve(4 * (steps + 1));
    outer.reserve(4 * (steps + 1));
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= steps; ++i) {
            // Angles clockwise on screen (y down), starting from the left for the top-left corner.
            const float angle = glm::pi<float>() * (1.0f + (corner + static_cast<float>(i) / steps) * 0.5f);
            const glm::vec2 out(std::cos(angle), std::sin(angle));
            const glm::vec2 edge = centres[corner] + out * r;
            inner.push_back(vertexAt(edge - out * 0.5f, 1.0f));
            outer.push_back(vertexAt(edge + out * 0.5f, 0.0f));
        }
    const float cut = topLeft.x + size.x * fill;
    const auto add = [&](const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
        const Vertex2D tri[3] = {a, b, c};
        if (fill >= 1.0f)
            out.insert(out.end(), tri, tri + 3);
        else
            addClipped(out, tri, cut);
    };
    const Vertex2D centre = m.at({0.5f, 0.5f});
    const std::size_t n = inner.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        add(centre, inner[i], inner[j]);
        add(inner[i], outer[i], outer[j]);
        add(inner[i], outer[j], inner[j]);
    }
    return out;
}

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
