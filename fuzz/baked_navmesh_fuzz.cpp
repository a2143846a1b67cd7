// Any bytes as a scene's file of baked navigation meshes, and the first tile its directory points
// at as a tile on its own (so that mutations get past the checksums to the tile's check): what is
// accepted becomes a Detour mesh, which is walked; what is refused gives a reason.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <DetourNavMesh.h>
#include <cstring>

#include "platform/navigation/BakedNavMeshes.h"

namespace {

void walk(const engine::NavTile& tile) {
    std::string why;
    auto mesh = engine::NavMesh::fromTile(tile, engine::NavMeshSettings{}, why);
    if (!mesh) {
        if (why.empty()) __builtin_trap();
        return;
    }
    if (mesh->polygonCount() <= 0) __builtin_trap();
    // Across the tile's bounds, corner to corner, and from its middle.
    float low[3], high[3];
    std::memcpy(low, tile.data() + offsetof(dtMeshHeader, bmin), sizeof low);
    std::memcpy(high, tile.data() + offsetof(dtMeshHeader, bmax), sizeof high);
    const glm::vec3 a(low[0], low[1], low[2]), b(high[0], high[1], high[2]), mid = (a + b) * 0.5f;
    mesh->findPath(a, b);
    mesh->findPath(mid, a);
    mesh->nearestPoint(mid, 5.0f);
    glm::vec3 onMesh;
    mesh->nearestPolygon(b, 50.0f, onMesh);
}

std::uint32_t word(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    std::vector<engine::BakedNavMesh> meshes;
    std::string why;
    if (engine::BakedNavMeshes::readAll(file, meshes, why)) {
        for (const auto& m : meshes)
            walk(m.tile);
    } else if (why.empty()) {
        __builtin_trap();
    }
    // The first directory entry's offset and size, as the file gives them.
    if (size >= 48) {
        const std::size_t offset = word(file, 40), length = word(file, 44);
        if (offset <= size && length <= size - offset)
            walk(engine::NavTile(data + offset, data + offset + length));
    }
    return 0;
}
