/*
 * Builds the primitive meshes from three pieces: flat four-cornered faces, a profile swept around
 * the y axis, and discs that cap it. Each piece is appended to the mesh and offsets its indices by
 * the vertices already there, so pieces can follow one another in one mesh. Triangles are wound so
 * that the cross product of their first two edges points along the outward normal.
 */
#include "platform/render/BuiltinMeshes.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine::builtin_meshes {

namespace {

void addVertex(Mesh& m, glm::vec3 p, glm::vec3 n) {
    m.positions.push_back(p);
    m.normals.push_back(n);
}

// Splits the quad along a-c: 4, 5, 6, 7 gives 4, 5, 6 and 4, 6, 7. The corners must go round in
// order, or the halves would not share that diagonal.
void addQuadIndices(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A flat face of four corners given counter-clockwise as seen from outside.
void addFace(Mesh& m, glm::vec3 normal, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    // Corners are not shared between faces, since each needs its own normal: a cube has 24
    // vertices, not 8.
    for (glm::vec3 p : {a, b, c, d})
        addVertex(m, p, normal);
    addQuadIndices(m, base, base + 1, base + 2, base + 3);
}

// A ring-by-segment grid around the y axis: profile(t) gives (radius, y, normal radial part,
// normal y) for t in 0..1 from bottom to top.
template <class Profile>
void addLathe(Mesh& m, int rings, int segments, Profile profile) {
    // Both counts must be at least 1, as they divide t and the angle below.
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (int r = 0; r <= rings; ++r) {
        const glm::vec4 p = profile(static_cast<float>(r) / rings);
        // One column more than there are segments: the last repeats the first's place, so the
        // index loop need not wrap round. 12 segments make 13 vertices a ring.
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * s / segments;
            const float cx = std::sin(a), cz = std::cos(a);
            addVertex(m, {p.x * cx, p.y, p.x * cz}, glm::normalize(glm::vec3(p.z * cx, p.w, p.z * cz)));
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t i = base + r * stride + s;
            // The angle runs from +z towards +x, so going along the ring first and then up faces
            // the triangles outward.
            addQuadIndices(m, i, i + 1, i + stride + 1, i + stride);
        }
    }
}

void addDisc(Mesh& m, float y, float radius, int segments, bool up) {
    const auto centre = static_cast<std::uint32_t>(m.positions.size());
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    addVertex(m, {0, y, 0}, n);
    for (int s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * s / segments;
        addVertex(m, {radius * std::sin(a), y, radius * std::cos(a)}, n);
    }
    for (int s = 0; s < segments; ++s) {
        const std::uint32_t a = centre + 1 + s, b = a + 1;
        // The rim runs counter-clockwise about +y; the downward disc swaps two corners to face the
        // other way.
        if (up)
            m.indices.insert(m.indices.end(), {centre, a, b});
        else
            m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

} // namespace

Mesh cube() {
    Mesh m;
    const float h = 0.5f;
    addFace(m, {1, 0, 0}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});
    addFace(m, {-1, 0, 0}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});
    addFace(m, {0, 1, 0}, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});
    addFace(m, {0, -1, 0}, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});
    addFace(m, {0, 0, 1}, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});
    addFace(m, {0, 0, -1}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});
    m.closed = true;
    m.flatFaces = true;
    m.solidBox = true;
    return m;
}

Mesh sphere(int rings, int segments) {
    Mesh m;
    addLathe(m, rings, segments, [](float t) {
        // t = 0, 0.5 and 1 give -90, 0 and 90 degrees: south pole, equator, north pole. The end
        // rings shrink to a point but keep a full set of vertices.
        const float a = glm::pi<float>() * (t - 0.5f);
        return glm::vec4(0.5f * std::cos(a), 0.5f * std::sin(a), std::cos(a), std::sin(a));
    });
    m.closed = true;
    return m;
}

Mesh cylinder(int segments) {
    Mesh m;
    addLathe(m, 1, segments, [](float t) { return glm::vec4(0.5f, t * 2.0f - 1.0f, 1.0f, 0.0f); });
    // The discs bring their own rim vertices with vertical normals, which keeps the edge to the
    // side hard.
    addDisc(m, 1.0f, 0.5f, segments, true);
    addDisc(m, -1.0f, 0.5f, segments, false);
    m.closed = true;
    return m;
}

Mesh capsule(int rings, int segments) {
    Mesh m;
    // Bottom cap, the straight middle (one ring pair) and the top cap as one lathe profile, so the
    // normals are continuous where the caps meet the side.
    const int total = 2 * rings + 1;
    // With rings = 3, r runs 0 to 7: 0 to 3 is the bottom cap (y -1 to -0.5), 3 to 4 the side, 4
    // to 7 the top cap (y 0.5 to 1).
    addLathe(m, total, segments, [rings](float t) {
        const int total = 2 * rings + 1;
        const float r = t * total;
        if (r <= rings) {
            const float a = glm::half_pi<float>() * (r / rings - 1.0f);
            return glm::vec4(0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a), std::cos(a), std::sin(a));
        }
        if (r >= rings + 1) {
            const float a = glm::half_pi<float>() * ((r - rings - 1) / rings);
            return glm::vec4(0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a), std::cos(a), std::sin(a));
        }
        // Whole values of r are taken by the caps; this catches an r that rounding in t * total
        // left just inside the side, and meets both caps without a jump.
        return glm::vec4(0.5f, -0.5f + (r - rings), 1.0f, 0.0f);
    });
    m.closed = true;
    return m;
}

Mesh plane() {
    Mesh m;
    const float h = 5.0f;
    addFace(m, {0, 1, 0}, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h});
    // A single sheet with open edges, so closed is not set as it is for the solids.
    m.flatFaces = true;
    return m;
}

Mesh quad() {
    Mesh m;
    const float h = 0.5f;
    addFace(m, {0, 0, -1}, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0});
    m.flatFaces = true;
    return m;
}

} // namespace engine::builtin_meshes
