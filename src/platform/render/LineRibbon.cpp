#include "platform/render/LineRibbon.h"

#include <algorithm>

namespace engine {

namespace {

// Half-width offset across a segment, perpendicular to it and to the view ray; zero when the
// segment points straight at the eye (nothing to see of it then).
glm::vec3 across(glm::vec3 a, glm::vec3 b, glm::vec3 eye, float halfWidth) {
    const glm::vec3 side = glm::cross(b - a, eye - (a + b) * 0.5f);
    const float len = glm::length(side);
    return len > 1e-8f ? side / len * halfWidth : glm::vec3(0.0f);
}

} // namespace

std::vector<glm::vec3> LineRibbon::build(const std::vector<glm::vec3>& points, float width, glm::vec3 eye) {
    std::vector<glm::vec3> triangles;
    if (points.size() < 2 || width <= 0.0f) return triangles;
    const float half = width * 0.5f;
    const std::size_t n = points.size();
    std::vector<glm::vec3> offsets(n);
    std::vector<glm::vec3> segment(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i)
        segment[i] = across(points[i], points[i + 1], eye, half);
    offsets[0] = segment[0];
    offsets[n - 1] = segment[n - 2];
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const glm::vec3 sum = segment[i - 1] + segment[i];
        const float len = glm::length(sum);
        if (len < 1e-8f) {
            offsets[i] = segment[i];
            continue;
        }
        // The mitre length grows as 1/cos of half the bend; capped so a sharp turn stays tidy.
        const glm::vec3 dir = sum / len;
        const float cosHalf = std::max(glm::dot(dir, segment[i]) / half, 0.5f);
        offsets[i] = dir * (half / cosHalf);
    }
    triangles.reserve((n - 1) * 6);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const glm::vec3 a0 = points[i] - offsets[i], a1 = points[i] + offsets[i];
        const glm::vec3 b0 = points[i + 1] - offsets[i + 1], b1 = points[i + 1] + offsets[i + 1];
        triangles.insert(triangles.end(), {a0, a1, b1, a0, b1, b0});
    }
    return triangles;
}

} // namespace engine
