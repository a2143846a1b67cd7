/*
 * Sweeps a cross-section along a SplinePath and writes the result as an indexed triangle mesh.
 * Samples are evenly spaced in percent; at each one a normal carried over from the previous sample
 * and a side vector span the cross-section. The vertices of one sample lie together, and the index
 * loop relies on that layout to join neighbouring samples.
 */
#include "platform/spline/SplineMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

namespace engine {
namespace {

// Expects a unit tangent. World up with its part along t removed; for a vertical t nothing is
// left, so z is used instead: (0,1,0) gives (0,0,1).
glm::vec3 perpendicular(glm::vec3 t) {
    glm::vec3 up(0, 1, 0);
    glm::vec3 n = up - t * glm::dot(up, t);
    if (glm::dot(n, n) < 1e-8f) n = glm::vec3(0, 0, 1) - t * t.z;
    return glm::normalize(n);
}

} // namespace

void SplineMeshBuilder::build(const SplinePath& path, double fromPercent, double toPercent,
                              const SplineMeshOptions& options, const glm::mat4& worldToLocal, Mesh& out) {
    out.positions.clear();
    out.normals.clear();
    out.colours.clear();
    out.indices.clear();
    double from = std::clamp(fromPercent, 0.0, 1.0), to = std::clamp(toPercent, 0.0, 1.0);
    if (path.segmentCount() == 0 || to <= from || options.width <= 0.0f) {
        // The mesh has just been emptied, which is a change as well.
        out.markChanged();
        return;
    }
    // Three segments at 10 samples over half the range give 15 steps. The 1e-9 keeps a rounding
    // error just above 15 from adding a sixteenth.
    int steps =
        std::max(1, static_cast<int>(std::ceil(
                        path.segmentCount() * std::max(1, options.samplesPerSegment) * (to - from) - 1e-9)));
    // The inverse transpose keeps normals perpendicular to the surface when worldToLocal scales
    // unevenly.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(worldToLocal)));
    int ring = options.shape == SplineShape::Tube ? std::max(3, options.sides) : 2;
    glm::vec3 normal(0.0f);
    glm::vec3 lastTangent(0.0f);
    for (int i = 0; i <= steps; ++i) {
        double p = from + (to - from) * i / steps;
        glm::vec3 centre = path.position(p);
        glm::vec3 t = path.tangent(p);
        // Where the curve stands still, as at coinciding points, the last usable direction
        // continues.
        t = glm::dot(t, t) > 1e-12f ? glm::normalize(t) : (i > 0 ? lastTangent : glm::vec3(0, 0, 1));
        if (i == 0) {
            normal = perpendicular(t);
        } else {
            // Carry the frame over: take out the part of the old normal along the new tangent.
            normal = normal - t * glm::dot(normal, t);
            // If the curve turns straight into the old normal, nothing is left to carry and a
            // fresh one is chosen.
            normal = glm::dot(normal, normal) > 1e-8f ? glm::normalize(normal) : perpendicular(t);
        }
        lastTangent = t;
        glm::vec3 side = glm::normalize(glm::cross(normal, t));
        float half = 0.5f * options.width * path.size(p);
        Color colour = path.colour(p) * options.colour;
        for (int k = 0; k < ring; ++k) {
            glm::vec3 offset, n;
            if (options.shape == SplineShape::Tube) {
                float a = glm::two_pi<float>() * k / ring;
                n = std::cos(a) * normal + std::sin(a) * side;
                offset = n * half;
            } else {
                n = normal;
                offset = side * (k == 0 ? -half : half);
            }
            out.positions.push_back(glm::vec3(worldToLocal * glm::vec4(centre + offset, 1.0f)));
            out.normals.push_back(glm::normalize(normalMatrix * n));
            out.colours.push_back(colour);
        }
    }
    int quads = options.shape == SplineShape::Tube ? ring : 1;
    for (int i = 0; i < steps; ++i) {
        for (int k = 0; k < quads; ++k) {
            // The modulo closes the tube without a duplicate seam vertex: with six sides, k = 5 in
            // the first ring gives a = 5, b = 0, c = 11, d = 6. A ribbon has one quad per step, so
            // it never wraps.
            std::uint32_t a = i * ring + k, b = i * ring + (k + 1) % ring;
            std::uint32_t c = a + ring, d = b + ring;
            out.indices.insert(out.indices.end(), {a, c, b, b, c, d});
        }
    }
    out.markChanged();
}

} // namespace engine
