/*
 * Packs baked navigation tiles into one byte string and reads them back, refusing bytes that do
 * not hold together. Writing sorts the meshes by key, then builds the directory and the tile block
 * side by side, and puts the header before them last, once the directory can be hashed. Both
 * readers go through readDirectory first and through readTile for each tile they hand out, since
 * readTile trusts the offsets that readDirectory has proved. No state is kept between calls, and
 * failures come back as a reason in `why`.
 */
#include "platform/navigation/BakedNavMeshes.h"

#include "platform/navigation/ContentHash.h"
#include "platform/navigation/NavTileCheck.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::string_view kMagic = "GRIPNAVM";
// 8 bytes of magic, 4 of format, 4 of count and 8 of checksum.
constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kEntrySize = 24;

struct Entry {
    std::uint64_t key = 0, checksum = 0;
    std::uint32_t offset = 0, size = 0;
};

void put(std::string& out, std::uint64_t v, int bytes) {
    // Lowest byte first whatever the host's own order: 0x0102 over 2 bytes is stored as 02 01.
    for (int i = 0; i < bytes; ++i)
        out += char(v >> (8 * i) & 0xff);
}

std::uint64_t get(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    // The cast to unsigned char matters where char is signed: a byte of 0x80 or more would
    // otherwise widen to a negative number and set all the higher bits.
    for (int i = 0; i < bytes; ++i)
        v |= std::uint64_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

std::uint64_t checksum(std::string_view bytes) {
    return ContentHash().bytes(bytes.data(), bytes.size()).get();
}

// The directory, checked against the file: its checksum, the order of its keys, and every tile's
// place inside the file, one after the other to its end.
bool readDirectory(std::string_view file, std::vector<Entry>& entries, std::string& why) {
    if (file.size() < kHeaderSize || file.substr(0, kMagic.size()) != kMagic) {
        why = file.size() < kHeaderSize && kMagic.starts_with(file)
                  ? "it is truncated"
                  : "it is not a file of baked navigation meshes";
        return false;
    }
    const auto format = std::uint32_t(get(file, 8, 4));
    if (format != BakedNavMeshes::kFormat) {
        why =
            "it is of format " + std::to_string(format) + ", not " + std::to_string(BakedNavMeshes::kFormat);
        return false;
    }
    const auto count = std::size_t(get(file, 12, 4));
    // Checked before the count sizes anything, so a damaged count cannot ask for more than 256
    // entries.
    if (count > BakedNavMeshes::kMaxMeshes) {
        why = "it claims " + std::to_string(count) + " meshes, more than the " +
              std::to_string(BakedNavMeshes::kMaxMeshes) + " a file may hold";
        return false;
    }
    const std::size_t tilesAt = kHeaderSize + count * kEntrySize;
    if (file.size() < tilesAt) {
        why = "it is truncated (it ends inside its directory)";
        return false;
    }
    if (checksum(file.substr(kHeaderSize, tilesAt - kHeaderSize)) != get(file, 16, 8)) {
        why = "its directory fails its checksum (the file is damaged)";
        return false;
    }
    entries.resize(count);
    std::size_t next = tilesAt;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderSize + i * kEntrySize;
        Entry& e = entries[i];
        e = {get(file, at, 8), get(file, at + 8, 8), std::uint32_t(get(file, at + 16, 4)),
             std::uint32_t(get(file, at + 20, 4))};
        // Strictly ascending also rules out duplicates, so a key names at most one tile.
        if (i > 0 && e.key <= entries[i - 1].key) {
            why = "its keys are not in ascending order";
            return false;
        }
        // Leaves no gap or overlap. With two tiles of 100 and 60 bytes the directory ends at 24 +
        // 2 * 24 = 72, so the offsets must be 72 and 172 and the file must end at 232.
        if (e.offset != next || e.size == 0 || e.size % 4 != 0) {
            why = "mesh " + std::to_string(i) + " does not follow the one before it";
            return false;
        }
        next = std::size_t(e.offset) + e.size;
    }
    // Only here is every tile known to lie inside the file, which readTile's substr relies on.
    if (next != file.size()) {
        why = next > file.size()
                  ? "it is truncated (" + std::to_string(file.size()) + " bytes of " + std::to_string(next) +
                        ")"
                  : "it has " + std::to_string(file.size() - next) + " bytes past its last mesh";
        return false;
    }
    return true;
}

bool readTile(std::string_view file, const Entry& e, NavTile& tile, std::string& why) {
    const std::string_view bytes = file.substr(e.offset, e.size);
    // Damaged bytes are turned away before `tile` is written, so it then keeps its former content;
    // a tile that fails checkNavTile leaves it empty.
    if (checksum(bytes) != e.checksum) {
        why = "the mesh fails its checksum (the file is damaged)";
        return false;
    }
    tile.assign(bytes.begin(), bytes.end());
    if (auto problem = checkNavTile(tile)) {
        why = "the mesh is not a tile the game can use: " + *problem;
        tile.clear();
        return false;
    }
    return true;
}

} // namespace

std::string BakedNavMeshes::write(std::vector<BakedNavMesh> meshes) {
    std::sort(meshes.begin(), meshes.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    // unique drops only neighbours, so it needs the sort above. Which of several meshes with equal
    // keys stays is unspecified.
    meshes.erase(std::unique(meshes.begin(), meshes.end(),
                             [](const auto& a, const auto& b) { return a.key == b.key; }),
                 meshes.end());
    std::string directory, tiles;
    // Offsets count from the file's start, and the directory's length depends on the count left
    // after duplicates are gone.
    std::size_t offset = kHeaderSize + meshes.size() * kEntrySize;
    for (const BakedNavMesh& m : meshes) {
        const std::string_view bytes(reinterpret_cast<const char*>(m.tile.data()), m.tile.size());
        put(directory, m.key, 8);
        put(directory, checksum(bytes), 8);
        put(directory, offset, 4);
        put(directory, bytes.size(), 4);
        tiles.append(bytes);
        offset += bytes.size();
    }
    std::string file(kMagic);
    put(file, kFormat, 4);
    put(file, meshes.size(), 4);
    put(file, checksum(directory), 8);
    return file + directory + tiles;
}

BakedNavMeshes::Found BakedNavMeshes::find(std::string_view file, std::uint64_t key, NavTile& tile,
                                           std::string& why) {
    std::vector<Entry> entries;
    if (!readDirectory(file, entries, why)) return Found::Refused;
    auto e = std::find_if(entries.begin(), entries.end(), [&](const Entry& x) { return x.key == key; });
    // The directory is sound but lacks the key; `tile` and `why` stay untouched.
    if (e == entries.end()) return Found::None;
    return readTile(file, *e, tile, why) ? Found::Tile : Found::Refused;
}

bool BakedNavMeshes::readAll(std::string_view file, std::vector<BakedNavMesh>& meshes, std::string& why) {
    std::vector<Entry> entries;
    if (!readDirectory(file, entries, why)) return false;
    meshes.clear();
    for (const Entry& e : entries) {
        BakedNavMesh& m = meshes.emplace_back();
        m.key = e.key;
        // On failure `meshes` still holds the tiles read so far and the refused entry, so its
        // content counts only when true is returned.
        if (!readTile(file, e, m.tile, why)) return false;
    }
    return true;
}

} // namespace engine
