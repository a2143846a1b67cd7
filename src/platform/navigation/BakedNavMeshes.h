#pragma once

#include "platform/navigation/NavMesh.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One baked mesh: the tile, under the content key of what shaped it (NavMesh::contentKey).
struct BakedNavMesh {
    std::uint64_t key = 0;
    NavTile tile;
};

// A scene's file of baked navigation meshes ("MC_maps.navmesh" beside "MC_maps.json"): a tile for
// each layout of the level's geometry its chapters start in. Little-endian, as both the desktop and
// the phones are:
//   "GRIPNAVM", u32 format (1), u32 count, u64 checksum of the directory,
//   count x {u64 key, u64 checksum of the tile, u32 offset, u32 size}, ascending by key,
//   the tiles, each at a multiple of 4 bytes, one after the other to the file's end.
// The layout is in docs/creature-and-mechanisms.md.
class BakedNavMeshes {
public:
    static constexpr std::uint32_t kFormat = 1;
    static constexpr std::size_t kMaxMeshes = 256;

    static std::string write(std::vector<BakedNavMesh> meshes);

    enum class Found { Tile, None, Refused };
    // The tile under `key`, copied into `tile` and checked whole (checkNavTile); None when the file
    // holds none for the key; Refused, with why, when the file or that tile is damaged.
    static Found find(std::string_view file, std::uint64_t key, NavTile& tile, std::string& why);
    // Every tile of the file, each checked; false, with why, at the first fault.
    static bool readAll(std::string_view file, std::vector<BakedNavMesh>& meshes, std::string& why);
};

} // namespace engine
