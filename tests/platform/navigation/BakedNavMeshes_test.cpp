// The file of baked navigation meshes as a careless tool or a hostile hand may leave it: each fault
// is refused with a reason before Detour sees a byte, and a good file gives back its tiles whole.
#include "platform/navigation/BakedNavMeshes.h"
#include "platform/navigation/NavTileCheck.h"
#include "platform/physics/MeshSource.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace engine;

namespace {

// A floor with a wall across it: a tile of a dozen polygons, some neighbours, a detail mesh.
struct Baked {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    NavTile tile;
    std::uint64_t key = 0;

    // The floor is 20 x 20 with its top at y = 0; the wall stands on it from x = -5 to 5. Both
    // calls append to the same arrays. The key is taken from the same geometry and settings as the
    // tile, so the two belong together.
    Baked() {
        MeshSource::box(vertices, indices, {0, -0.5f, 0}, {10, 0.5f, 10});
        MeshSource::box(vertices, indices, {0, 1, 0}, {5, 1, 0.25f});
        std::string error;
        tile = NavMesh::buildTile(vertices, indices, NavMeshSettings{}, error);
        // A constructor cannot use ASSERT_*, which returns from the function, so a failed bake is
        // recorded here and the object is still finished.
        EXPECT_FALSE(tile.empty()) << error;
        key = NavMesh::contentKey(vertices, indices, NavMeshSettings{});
    }
};

// Baked on first use and shared by the tests after that, since building a tile is the slow part.
// It is const: whoever wants to damage the tile copies it first.
const Baked& baked() {
    static const Baked b;
    return b;
}

// Where Detour finds a tile's parts (as dtCreateNavMeshData lays them out).
struct Parts {
    // A copy of the header, so its counts stay those of the good tile after the tile's own bytes
    // are changed.
    dtMeshHeader header;
    std::size_t polys, detailMeshes, detailTris, bvTree;
};

// Rounds up to a multiple of four: 13 gives 16, while 12 stays 12.
std::size_t align4(std::size_t n) {
    return (n + 3) & ~std::size_t(3);
}

// Walks the tile in order, adding the size of one part to get the start of the next: header,
// vertices, polygons, links, detail meshes, detail vertices, detail triangles, tree. Each size is
// rounded up by itself, as rounding only the sum would give other offsets. The counts are trusted,
// so the tile has to be an undamaged one.
Parts partsOf(const NavTile& tile) {
    Parts p{};
    std::memcpy(&p.header, tile.data(), sizeof p.header);
    const dtMeshHeader& h = p.header;
    // A vertex is three floats, 12 bytes.
    p.polys = align4(sizeof(dtMeshHeader)) + align4(12 * h.vertCount);
    const std::size_t links = p.polys + align4(sizeof(dtPoly) * h.polyCount);
    p.detailMeshes = links + align4(sizeof(dtLink) * h.maxLinkCount);
    p.detailTris =
        p.detailMeshes + align4(sizeof(dtPolyDetail) * h.detailMeshCount) + align4(12 * h.detailVertCount);
    p.bvTree = p.detailTris + align4(4 * h.detailTriCount);
    return p;
}

template <class T>
void poke(NavTile& tile, std::size_t at, T value) {
    std::memcpy(tile.data() + at, &value, sizeof value);
}

// Files the tile, damaged or not, under the key of the good geometry, so that a lookup with that
// key reaches it.
std::string fileOf(const NavTile& tile) {
    return BakedNavMeshes::write({{baked().key, tile}});
}

// One way to spoil a file. `file` is a function so that the table, which is filled while the tests
// are being registered, bakes nothing until a case runs. `why` need only be a part of the reason
// given.
struct Damage {
    const char* name;
    std::function<std::string()> file;
    const char* why;
};

// A tile with one thing changed, in a file whose checksums are right: only the check can find it.
std::function<std::string()> tileWith(std::function<void(NavTile&, const Parts&)> change) {
    // `change` is captured by value because the lambda outlives this call. The offsets are worked
    // out before the change, while the counts still hold.
    return [change] {
        NavTile tile = baked().tile;
        change(tile, partsOf(tile));
        return fileOf(tile);
    };
}

// Inverts one byte, which is sure to differ from what was there. In the case NextFormat, byte 9 is
// the second byte of the format number: 0x0001 becomes 0xFF01, which is 65281.
std::string flipped(std::string file, std::size_t at) {
    file[at] = char(~file[at]);
    return file;
}

} // namespace

TEST(BakedNavMeshes, AGoodFileGivesItsTileBackWholeAndHasNoneForAnotherKey) {
    const std::string file = fileOf(baked().tile);
    NavTile tile;
    std::string why;
    ASSERT_EQ(BakedNavMeshes::find(file, baked().key, tile, why), BakedNavMeshes::Found::Tile) << why;
    EXPECT_EQ(tile, baked().tile);
    // A key the file does not hold is an ordinary answer, not damage, so it is None and not
    // Refused.
    EXPECT_EQ(BakedNavMeshes::find(file, baked().key + 1, tile, why), BakedNavMeshes::Found::None);
    auto mesh = NavMesh::fromTile(baked().tile, NavMeshSettings{}, why);
    ASSERT_TRUE(mesh) << why;
    // The straight line between these points runs through the wall, so a complete path shows that
    // the mesh works and leads around it.
    EXPECT_TRUE(mesh->findPath({0, 0, -5}, {0, 0, 5}).complete);
}

TEST(BakedNavMeshes, TheKeyChangesWithEveryInputThatShapesTheMesh) {
    const Baked& b = baked();
    auto moved = b.vertices;
    // The smallest step a float can take, in one coordinate of one vertex, must be enough to
    // change the key.
    moved[3].y = std::nextafter(moved[3].y, 1.0f);
    NavMeshSettings wider;
    wider.agentRadius += 0.01f;
    NavMeshSettings finer;
    finer.cellHeight = 0.1f;
    auto fewer = b.indices;
    // Drops the last triangle and leaves its vertices in place, so the indices alone make the
    // difference.
    fewer.resize(fewer.size() - 3);
    for (std::uint64_t other :
         {NavMesh::contentKey(moved, b.indices, {}), NavMesh::contentKey(b.vertices, b.indices, wider),
          NavMesh::contentKey(b.vertices, b.indices, finer), NavMesh::contentKey(b.vertices, fewer, {})})
        EXPECT_NE(other, b.key);
    // The other half of the rule: the same input gives the same key again, or a baked tile would
    // never be found.
    EXPECT_EQ(NavMesh::contentKey(b.vertices, b.indices, {}), b.key);
}

class DamagedBakedFiles : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedBakedFiles, AreRefusedWithTheReason) {
    const std::string file = GetParam().file();
    NavTile tile;
    std::string why;
    // The key is the right one, so the refusal comes from the damage and not from a missing entry.
    EXPECT_EQ(BakedNavMeshes::find(file, baked().key, tile, why), BakedNavMeshes::Found::Refused);
    EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
    // A refused file must leave nothing behind in the output.
    EXPECT_TRUE(tile.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedBakedFiles,
    ::testing::Values(
        Damage{"Empty", [] { return std::string(); }, "it is truncated"},
        Damage{"Words", [] { return std::string("a navigation mesh, honestly, trust me"); },
               "not a file of baked navigation meshes"},
        Damage{"NextFormat", [] { return flipped(fileOf(baked().tile), 9); }, "it is of format 65281, not 1"},
        Damage{"CountPastTheLimit",
               [] {
                   std::string f = fileOf(baked().tile);
                   // Byte 13 is the second byte of the count, lowest byte first: 1 + 1 * 256 = 257
                   // meshes.
                   f[13] = 1;
                   return f;
               },
               "it claims 257 meshes, more than the 256"},
        Damage{"CutInItsDirectory", [] { return fileOf(baked().tile).substr(0, 30); },
               "ends inside its directory"},
        Damage{"DirectoryFlipped", [] { return flipped(fileOf(baked().tile), 24); },
               "directory fails its checksum"},
        Damage{"Truncated",
               [] {
                   std::string f = fileOf(baked().tile);
                   // The cut falls within the last tile and leaves the directory whole, so it is
                   // the length that gives it away.
                   return f.substr(0, f.size() - 100);
               },
               "it is truncated"},
        Damage{"BytesPastItsEnd", [] { return fileOf(baked().tile) + "junk"; }, "4 bytes past its last mesh"},
        Damage{"TileFlipped",
               [] {
                   std::string f = fileOf(baked().tile);
                   // The middle of the file lies in the tile's bytes, past the directory, so the
                   // mesh's own checksum has to catch it.
                   return flipped(f, f.size() / 2);
               },
               "the mesh fails its checksum"},
        Damage{"NotDetoursMagic", tileWith([](NavTile& t, const Parts&) { poke(t, 0, 0x12345678); }),
               "not a Detour tile"},
        Damage{"AnotherDetourVersion",
               tileWith([](NavTile& t, const Parts&) { poke(t, 4, DT_NAVMESH_VERSION + 1); }),
               "a Detour tile of version 8"},
        Damage{"MorePolygonsThanBytes", tileWith([](NavTile& t, const Parts& p) {
                   // The three counts are raised together so that the header still agrees with
                   // itself, and what is left to notice is that the tile has too few bytes for it.
                   poke(t, offsetof(dtMeshHeader, polyCount), p.header.polyCount + 1);
                   poke(t, offsetof(dtMeshHeader, offMeshBase), p.header.polyCount + 1);
                   poke(t, offsetof(dtMeshHeader, detailMeshCount), p.header.polyCount + 1);
               }),
               "(it is truncated)"},
        Damage{"ANegativeCount",
               tileWith([](NavTile& t, const Parts&) { poke(t, offsetof(dtMeshHeader, maxLinkCount), -1); }),
               "count of links (-1) is out of range"},
        Damage{"AnOffMeshConnection", tileWith([](NavTile& t, const Parts&) {
                   poke(t, offsetof(dtMeshHeader, offMeshConCount), 1);
               }),
               "off-mesh connections"},
        Damage{"InfiniteBounds", tileWith([](NavTile& t, const Parts&) {
                   // bmax is an array of three floats; this overwrites its first, the x bound.
                   poke(t, offsetof(dtMeshHeader, bmax), std::numeric_limits<float>::infinity());
               }),
               "not finite"},
        Damage{"ACornerPastTheVertices", tileWith([](NavTile& t, const Parts& p) {
                   // Corners are indices from 0 to vertCount - 1, so vertCount is the first bad
                   // one. It goes into the first corner of polygon 0.
                   poke(t, p.polys + offsetof(dtPoly, verts), std::uint16_t(p.header.vertCount));
               }),
               "polygon 0 has a corner past the tile's vertices"},
        Damage{"SevenCorners", tileWith([](NavTile& t, const Parts& p) {
                   // Detour's polygons have room for six corners, so this is one too many.
                   poke(t, p.polys + offsetof(dtPoly, vertCount), std::uint8_t(7));
               }),
               "polygon 0 has 7 corners"},
        Damage{"ANeighbourPastThePolygons", tileWith([](NavTile& t, const Parts& p) {
                   // Neighbours are stored as index + 1, with 0 for none. That makes polyCount the
                   // last good value and polyCount + 1 the first bad one.
                   poke(t, p.polys + offsetof(dtPoly, neis), std::uint16_t(p.header.polyCount + 1));
               }),
               "polygon 0 has a neighbour past the tile's polygons"},
        Damage{"ADetailMeshPastItsTriangles", tileWith([](NavTile& t, const Parts& p) {
                   // The base is moved to just past the last triangle, so even a single triangle
                   // counted from there is outside.
                   poke(t, p.detailMeshes + offsetof(dtPolyDetail, triBase),
                        std::uint32_t(p.header.detailTriCount));
               }),
               "polygon 0's detail mesh runs past the detail triangles"},
        // Found by the fuzzer: Detour's nearest point on such a polygon reads a null point.
        Damage{"ADetailMeshWithNoTriangles", tileWith([](NavTile& t, const Parts& p) {
                   poke(t, p.detailMeshes + offsetof(dtPolyDetail, triCount), std::uint8_t(0));
               }),
               "polygon 0's detail mesh has no triangles"},
        Damage{"ADetailTriangleWithACornerTwice",
               tileWith([](NavTile& t, const Parts& p) { poke(t, p.detailTris + 1, t[p.detailTris]); }),
               "has a triangle with a corner twice"},
        Damage{"ADetailCornerPastItsVertices",
               tileWith([](NavTile& t, const Parts& p) { poke(t, p.detailTris, std::uint8_t(200)); }),
               "has a triangle corner past its vertices"},
        Damage{"ATreeLeafPastThePolygons", tileWith([](NavTile& t, const Parts& p) {
                   // A value of zero or more makes the node a leaf and names its polygon;
                   // polyCount is one past the last.
                   poke(t, p.bvTree + offsetof(dtBVNode, i), p.header.polyCount);
               }),
               "tree node 0 names a polygon past the tile's"},
        Damage{"ATreeSkipPastItsEnd", tileWith([](NavTile& t, const Parts& p) {
                   // A negative value is the number of nodes to skip. From node 0 a skip of
                   // bvNodeCount lands exactly on the end, so this goes one further.
                   poke(t, p.bvTree + offsetof(dtBVNode, i), -(p.header.bvNodeCount + 1));
               }),
               "tree node 0 skips past the tree's end"},
        Damage{"ATreeSkipOfTheSmallestInt", tileWith([](NavTile& t, const Parts& p) {
                   // The smallest int has no positive counterpart, so a check that negates it as
                   // an int would overflow.
                   poke(t, p.bvTree + offsetof(dtBVNode, i), std::numeric_limits<int>::min());
               }),
               "skips past the tree's end"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });
