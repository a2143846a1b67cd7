/*
 * Supplies triangle geometry from two sources, a fixed table of built-in shapes and JSON assets,
 * and keeps a GL copy of it in step. Loading checks the arrays and fills in missing normals. The
 * GL copy is made lazily by ensureUploaded, which uploads again when the mesh is marked changed or
 * the display's generation differs from the one last uploaded to. That same generation tells the
 * destructor whether the GL names are still its own to delete. The bounds are worked out during
 * upload, so they are as old as the last one.
 */
#include "platform/render/Mesh.h"

#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/render/BuiltinMeshes.h"
#include "platform/render/Display.h"
#include "platform/scene/Codec.h"

namespace engine {

namespace {

// Built on the first call and once only, so every user of a name shares one mesh. The std::less<>
// comparison lets a string_view be looked up without making a string.
const std::map<std::string, std::shared_ptr<const Mesh>, std::less<>>& builtins() {
    static const std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes = {
        {"cube", std::make_shared<Mesh>(builtin_meshes::cube())},
        {"sphere", std::make_shared<Mesh>(builtin_meshes::sphere())},
        {"cylinder", std::make_shared<Mesh>(builtin_meshes::cylinder())},
        {"capsule", std::make_shared<Mesh>(builtin_meshes::capsule())},
        {"plane", std::make_shared<Mesh>(builtin_meshes::plane())},
        {"quad", std::make_shared<Mesh>(builtin_meshes::quad())},
    };
    return meshes;
}

// A missing key leaves out as it was. An error gets the key put in front, so the message tells
// which array is at fault.
template <class T>
void readOptional(std::vector<T>& out, const nlohmann::json& entry, const char* key, LoadContext& ctx) {
    if (!entry.contains(key)) return;
    try {
        Codec<std::vector<T>>::read(out, entry.at(key), ctx);
    } catch (const LoadError& e) {
        throw LoadError(std::string(key) + ": " + e.what());
    }
}

std::shared_ptr<Asset> readMesh(const nlohmann::json& entry, LoadContext& ctx) {
    auto mesh = std::make_shared<Mesh>();
    if (!entry.contains("positions") || !entry.contains("indices"))
        throw LoadError("a Mesh needs \"positions\" and \"indices\"");
    readOptional(mesh->positions, entry, "positions", ctx);
    readOptional(mesh->normals, entry, "normals", ctx);
    readOptional(mesh->colours, entry, "colours", ctx);
    // Read as signed numbers so that a negative index can be refused below instead of wrapping to
    // a large unsigned one.
    std::vector<int> indices;
    readOptional(indices, entry, "indices", ctx);
    if (indices.size() % 3 != 0) throw LoadError("indices: the count must be a multiple of 3 (triangles)");
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // Positions must already be read here, as their count is the limit: with 4 positions,
        // index 3 passes and index 4 throws.
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= mesh->positions.size())
            throw LoadError("indices: item " + std::to_string(i) + " (" + std::to_string(indices[i]) +
                            ") is not a vertex; there are " + std::to_string(mesh->positions.size()));
        mesh->indices.push_back(static_cast<std::uint32_t>(indices[i]));
    }
    if (!mesh->normals.empty() && mesh->normals.size() != mesh->positions.size())
        throw LoadError("normals: one per position is needed");
    if (!mesh->colours.empty() && mesh->colours.size() != mesh->positions.size())
        throw LoadError("colours: one per position is needed");
    // Does nothing when the asset gave normals, since their count was just checked against the
    // positions.
    mesh->computeNormals();
    return mesh;
}

// The initialiser runs for its side effect, adding the asset type at start-up. The second callback
// is empty because readMesh already fills the whole mesh.
[[maybe_unused]] const bool meshAssetRegistered = [] {
    AssetTypes::add("Mesh", {readMesh, [](Asset&, const nlohmann::json&, LoadContext&) {}});
    return true;
}();

} // namespace

// The GL names, the generation and the dirty flag take their defaults, so the copy uploads for
// itself and two meshes never delete the same buffers.
Mesh::Mesh(const Mesh& other)
    : Asset(other), positions(other.positions), normals(other.normals), colours(other.colours),
      indices(other.indices), closed(other.closed), flatFaces(other.flatFaces), solidBox(other.solidBox) {
}

Mesh::~Mesh() {
    // GL names from an earlier display's context are gone with that context.
    if (generation_ == 0 || generation_ != Display::generation()) return;
    GlRenderer::deleteMesh(vao_, vbo_, ibo_);
}

std::shared_ptr<const Mesh> Mesh::builtin(std::string_view name) {
    const auto& meshes = builtins();
    const auto it = meshes.find(name);
    return it == meshes.end() ? nullptr : it->second;
}

bool Mesh::isBuiltinName(std::string_view name) {
    return builtins().count(name) != 0;
}

void Mesh::computeNormals() {
    // Any other count is treated as missing: 3 normals for 4 positions are thrown away and all 4
    // worked out again.
    if (normals.size() == positions.size()) return;
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Left unnormalised on purpose: its length is twice the triangle's area, so larger
        // triangles weigh more. A right-angled one with short sides of 2 adds length 4, one with
        // sides of 1 adds length 1.
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // A vertex that no triangle uses, or whose normals cancel out, has length 0 and gets
        // straight up instead of a division by zero.
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    }
}

unsigned Mesh::ensureUploaded() const {
    const unsigned current = Display::generation();
    if (current == 0) return 0;
    // The old names belong to a context that is gone. They are zeroed, not deleted, because the
    // same numbers may name other objects in the new one.
    if (generation_ != current) {
        vao_ = vbo_ = ibo_ = 0;
        dirty_ = true;
    }
    if (!dirty_) return vao_;
    generation_ = current;
    std::vector<float> interleaved;
    // Ten floats a vertex: position 3, normal 3, colour 4. This order must match the layout that
    // uploadMesh sets up.
    interleaved.reserve(positions.size() * 10);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const glm::vec3 n = i < normals.size() ? normals[i] : glm::vec3(0, 1, 0);
        const glm::vec4 c = i < colours.size() ? colours[i] : glm::vec4(1.0f);
        interleaved.insert(interleaved.end(), {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z,
                                               c.r, c.g, c.b, c.a});
    }
    // Indices past the vertex list would read outside the buffer; a bad mesh draws nothing instead.
    std::vector<std::uint32_t> safe;
    safe.reserve(indices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < positions.size() && indices[i + 1] < positions.size() &&
            indices[i + 2] < positions.size())
            safe.insert(safe.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    GlRenderer::uploadMesh(vao_, vbo_, ibo_, interleaved, safe);
    // Counts the indices kept, not those given: of 6 indices with one triangle out of range, 3
    // remain.
    uploadedIndexCount_ = static_cast<int>(safe.size());
    glm::vec3 low(0.0f), high(0.0f);
    if (!positions.empty()) low = high = positions[0];
    for (const glm::vec3& p : positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    boundsCentre_ = (low + high) * 0.5f;
    boundsHalfSize_ = (high - low) * 0.5f;
    boundsRadius_ = 0.0f;
    // Needs a second pass because the centre is known only after the first. Corners (0,0,0),
    // (4,0,0) and (0,3,0) give centre (2,1.5,0) and radius 2.5.
    for (const glm::vec3& p : positions)
        boundsRadius_ = std::max(boundsRadius_, glm::length(p - boundsCentre_));
    dirty_ = false;
    return vao_;
}

} // namespace engine
