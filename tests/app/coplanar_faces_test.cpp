// The play level is built from scaled cubes. Two opaque boxes with faces in one plane, facing the
// same way and overlapping, flicker where they overlap: which face wins the depth test changes
// from pixel to pixel and with the drawing order. Every such pair in the shipped level is named
// here, so a new one is caught when it is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Context.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"
#include "support/SceneFixture.h"

namespace {

constexpr float kPlaneTolerance = 0.001f; // faces this close count as lying in one plane
constexpr float kParallel = 0.9999f;      // cosine of the angle between two normals
constexpr float kMinOverlap = 1e-4f;      // square metres: one square centimetre

struct Face {
    const engine::Object* object;
    const char* name; // "+x" .. "-z": which side of the box, in its own axes
    glm::vec3 centre, u, v, normal;
    bool twoSided; // a box flattened to nothing is seen from both sides
};

using Polygon = std::vector<glm::vec2>;

float area(const Polygon& p) {
    float a = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec2 q = p[i], r = p[(i + 1) % p.size()];
        a += q.x * r.y - r.x * q.y;
    }
    return 0.5f * a;
}

// Sutherland-Hodgman: the part of `subject` inside the convex, counter-clockwise `clip`.
Polygon intersect(Polygon subject, const Polygon& clip) {
    for (std::size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
        const glm::vec2 a = clip[i], b = clip[(i + 1) % clip.size()];
        const auto side = [&](glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        Polygon out;
        for (std::size_t j = 0; j < subject.size(); ++j) {
            const glm::vec2 p = subject[j], q = subject[(j + 1) % subject.size()];
            const float sp = side(p), sq = side(q);
            if (sp >= 0.0f) out.push_back(p);
            if ((sp >= 0.0f) != (sq >= 0.0f)) out.push_back(p + (q - p) * (sp / (sp - sq)));
        }
        subject = std::move(out);
    }
    return subject;
}

Polygon project(const Face& f, glm::vec3 origin, glm::vec3 s, glm::vec3 t) {
    Polygon p;
    for (glm::vec2 k : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        const glm::vec3 corner = f.centre + 0.5f * k.x * f.u + 0.5f * k.y * f.v - origin;
        p.emplace_back(glm::dot(corner, s), glm::dot(corner, t));
    }
    if (area(p) < 0.0f) std::reverse(p.begin(), p.end());
    return p;
}

bool inside(const Polygon& convex, glm::vec2 p) {
    for (std::size_t i = 0; i < convex.size(); ++i) {
        const glm::vec2 a = convex[i], b = convex[(i + 1) % convex.size()];
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < -1e-4f) return false;
    }
    return true;
}

std::vector<Face> facesOf(const engine::Object& object) {
    static const char* names[3][2] = {{"+x", "-x"}, {"+y", "-y"}, {"+z", "-z"}};
    const glm::mat4 model = object.transform().localToWorldMatrix();
    const glm::vec3 axis[3] = {glm::vec3(model[0]), glm::vec3(model[1]), glm::vec3(model[2])};
    const glm::vec3 centre(model[3]);
    const glm::mat3 m(model);
    const float size = glm::length(axis[0]) * glm::length(axis[1]) * glm::length(axis[2]);
    const bool flat = !(std::abs(glm::determinant(m)) > 1e-4f * size);
    std::vector<Face> faces;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 u = axis[(i + 1) % 3], v = axis[(i + 2) % 3];
        const glm::vec3 across = glm::cross(u, v);
        if (glm::length(across) < 1e-8f) continue; // no area
        for (int s = 0; s < 2; ++s) {
            const float sign = s == 0 ? 1.0f : -1.0f;
            glm::vec3 n = glm::normalize(across);
            if (!flat && glm::dot(n, sign * axis[i]) < 0.0f) n = -n;
            faces.push_back({&object, names[i][s], centre + 0.5f * sign * axis[i], u, v, n, flat});
        }
    }
    return faces;
}

// "/Guidance/Guide2/..." or "/Chapters/Chapter2/..." -> 2: what belongs to one chapter is shown
// in that chapter only; -1 for what every chapter shows.
int chapterOf(const std::string& path) {
    for (const std::string prefix : {"/Guidance/Guide", "/Chapters/Chapter"})
        if (path.rfind(prefix, 0) == 0 && path.size() > prefix.size()) return path[prefix.size()] - '0';
    return -1;
}

// Shown in some chapter: active up to the root, a chapter's own object (switched on in its
// chapter only) counting as active.
bool shownInSomeChapter(const engine::Object& object) {
    for (const engine::Object* o = &object; o; o = o->parentObject()) {
        if (o->activeSelf()) continue;
        const engine::Object* parent = o->parentObject();
        const bool chapterRoot = parent && (parent->path() == "/Chapters" || parent->path() == "/Guidance");
        if (!chapterRoot) return false;
    }
    return true;
}

// Every pair of shown, opaque cubes with faces in one plane that overlap and could be seen, as
// "path (side) and path (side): area around (x, y, z)"; `boxes` counts the cubes looked at.
std::vector<std::string> coplanarPairs(const engine::Scene& scene, int& boxes) {
    std::vector<Face> faces;
    boxes = 0;
    for (engine::MeshRenderer* r : scene.findObjectsOfType<engine::MeshRenderer>(true)) {
        if (!shownInSomeChapter(r->object()) || !r->enabled() || r->meshName() != "cube") continue;
        const engine::Material* material = r->drawMaterial();
        if (material && material->colour.a < 1.0f) continue; // see-through: drawn without depth
        ++boxes;
        for (const Face& f : facesOf(r->object()))
            faces.push_back(f);
    }

    std::vector<std::string> pairs;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const Face& a = faces[i];
        for (std::size_t j = i + 1; j < faces.size(); ++j) {
            const Face& b = faces[j];
            if (a.object == b.object) continue;
            const float facing = glm::dot(a.normal, b.normal);
            if (!(facing > kParallel || ((a.twoSided || b.twoSided) && facing < -kParallel))) continue;
            if (std::abs(glm::dot(a.normal, b.centre - a.centre)) > kPlaneTolerance) continue;
            const std::string pa = a.object->path(), pb = b.object->path();
            const int ga = chapterOf(pa), gb = chapterOf(pb);
            if (ga >= 0 && gb >= 0 && ga != gb) continue;
            const glm::vec3 s = glm::normalize(a.u), t = glm::cross(a.normal, s);
            const Polygon shared = intersect(project(b, a.centre, s, t), project(a, a.centre, s, t));
            const float overlap = shared.size() >= 3 ? std::abs(area(shared)) : 0.0f;
            if (overlap < kMinOverlap) continue;
            // Pressed against the face of a third box turned the other way, both faces are inside
            // that box from every side they could be seen from: buried, never drawn over each other.
            std::vector<Polygon> against;
            for (const Face& c : faces)
                if (c.object != a.object && c.object != b.object &&
                    glm::dot(c.normal, a.normal) < -kParallel &&
                    std::abs(glm::dot(a.normal, c.centre - a.centre)) <= kPlaneTolerance)
                    against.push_back(project(c, a.centre, s, t));
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (glm::vec2 p : shared) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            bool buried = !against.empty();
            constexpr int kSamples = 24;
            for (int u = 0; u <= kSamples && buried; ++u)
                for (int w = 0; w <= kSamples && buried; ++w) {
                    const glm::vec2 q = lo + (hi - lo) * glm::vec2(u, w) / float(kSamples);
                    if (!inside(shared, q)) continue;
                    buried = std::any_of(against.begin(), against.end(),
                                         [&](const Polygon& c) { return inside(c, q); });
                }
            if (buried) continue;
            glm::vec2 mid(0.0f);
            for (glm::vec2 p : shared)
                mid += p / float(shared.size());
            const glm::vec3 at = a.centre + mid.x * s + mid.y * t;
            char line[512];
            std::snprintf(line, sizeof line, "%s (%s) and %s (%s): %.4f m2 around (%.2f, %.2f, %.2f)",
                          pa.c_str(), a.name, pb.c_str(), b.name, overlap, at.x, at.y, at.z);
            pairs.push_back(line);
        }
    }
    return pairs;
}

TEST(PlayLevelFaces, NoTwoOpaqueBoxesShowFacesInOnePlane) {
    engine::Log log;
    engine::Settings settings{log};
    engine::Context context{log, settings};
    context.set(std::make_unique<engine::SceneManager>(context));
    engine::LoadIssues issues;
    // Loaded, not started: every chapter's objects stand where the files place them.
    auto scene = engine::SceneLoader::prepareFile(context, "MC_maps", issues);
    ASSERT_TRUE(scene) << (issues.errors.empty() ? "" : issues.errors.front());
    int boxes = 0;
    const std::vector<std::string> pairs = coplanarPairs(*scene, boxes);
    EXPECT_GT(boxes, 150);
    std::string all;
    for (const std::string& p : pairs)
        all += p + "\n";
    EXPECT_TRUE(pairs.empty()) << pairs.size() << " pairs of boxes show faces in one plane:\n" << all;
}

// The check itself, on small scenes: a floor tile laid flush in a floor (its top and bottom in the
// floor's planes) is found, the same tile standing 2 cm proud is not, nor a tile on the floor, nor
// two walls whose shared end faces are pressed against a third box.
class CoplanarCheck : public testsupport::SceneFixture {
protected:
    std::vector<std::string> pairsIn(const std::string& objects) {
        load(R"({"objects": [)" + objects + "]}");
        int boxes = 0;
        return coplanarPairs(*scene, boxes);
    }
    static std::string box(const std::string& name, const std::string& position, const std::string& scale) {
        return R"({"name": ")" + name + R"(", "transform": {"position": )" + position + R"(, "scale": )" +
               scale + R"(}, "components": [{"type": "MeshRenderer", "mesh": "cube"}]})";
    }
};

TEST_F(CoplanarCheck, FindsAFlushTileAndNothingElse) {
    const std::string floor = box("Floor", "[0, -0.5, 0]", "[10, 1, 10]");
    const auto flush = pairsIn(floor + "," + box("Tile", "[2, -0.1, 0]", "[1, 0.2, 1]"));
    ASSERT_EQ(flush.size(), 1u) << (flush.empty() ? "" : flush.front());
    EXPECT_EQ(flush[0], "/Floor (+y) and /Tile (+y): 1.0000 m2 around (2.00, 0.00, 0.00)");
    EXPECT_TRUE(pairsIn(floor + "," + box("Tile", "[2, -0.09, 0]", "[1, 0.2, 1]")).empty()) << "2 cm proud";
    EXPECT_TRUE(pairsIn(floor + "," + box("Tile", "[2, 0.1, 0]", "[1, 0.2, 1]")).empty()) << "on the floor";
    const std::string parented = R"({"name": "Room", "transform": {"position": [0, 1, 0]}, "children": [)" +
                                 box("Tile", "[2, -1.1, 0]", "[1, 0.2, 1]") + "]}";
    EXPECT_EQ(pairsIn(floor + "," + parented).size(), 1u) << "placed through its parent";
    // Two walls ending in one plane, a pillar pressed against that plane: the ends are buried.
    const std::string walls =
        box("WallA", "[0, 1, 0]", "[4, 2, 0.5]") + "," + box("WallB", "[0, 1, 0.5]", "[4, 2, 1]");
    EXPECT_EQ(pairsIn(walls).size(), 4u) << "tops, bottoms and both ends";
    EXPECT_EQ(pairsIn(walls + "," + box("Pillar", "[2.5, 1, 0.5]", "[1, 2, 2]")).size(), 3u)
        << "one end buried";
}

} // namespace
