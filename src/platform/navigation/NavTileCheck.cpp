#include "platform/navigation/NavTileCheck.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// A tile of more than this many polygons (or vertices, links, ...) is not one the game's build
// makes: a level of 4096 x 4096 cells stays far below it.
constexpr long kMaxCount = 1 << 20;

long align4(long n) {
    return (n + 3) & ~3L;
}

// Far beyond any level Recast's grid can hold; a distance between two such points still squares
// to a finite float, which Detour's nearest-edge search needs to find any edge at all.
constexpr float kFarthest = 1e7f;

bool finite(const float* v, long n) {
    for (long i = 0; i < n; ++i)
        if (!(std::abs(v[i]) <= kFarthest)) return false;
    return true;
}

// The tile's parts, where Detour will look for them: each part a whole number of words after the last.
struct Layout {
    long verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMesh, end;
};

Layout layoutOf(const dtMeshHeader& h) {
    Layout l{};
    l.verts = align4(sizeof(dtMeshHeader));
    l.polys = l.verts + align4(long(sizeof(float)) * 3 * h.vertCount);
    l.links = l.polys + align4(long(sizeof(dtPoly)) * h.polyCount);
    l.detailMeshes = l.links + align4(long(sizeof(dtLink)) * h.maxLinkCount);
    l.detailVerts = l.detailMeshes + align4(long(sizeof(dtPolyDetail)) * h.detailMeshCount);
    l.detailTris = l.detailVerts + align4(long(sizeof(float)) * 3 * h.detailVertCount);
    l.bvTree = l.detailTris + align4(4L * h.detailTriCount);
    l.offMesh = l.bvTree + align4(long(sizeof(dtBVNode)) * h.bvNodeCount);
    l.end = l.offMesh + align4(long(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
    return l;
}

std::optional<std::string> checkHeader(const dtMeshHeader& h, long size) {
    if (h.magic != DT_NAVMESH_MAGIC) return "it is not a Detour tile (its magic number is wrong)";
    if (h.version != DT_NAVMESH_VERSION)
        return "it is a Detour tile of version " + std::to_string(h.version) + ", not " +
               std::to_string(DT_NAVMESH_VERSION);
    if (h.x != 0 || h.y != 0 || h.layer != 0) return "it is not the one tile of a level at (0, 0)";
    struct Count {
        const char* what;
        int n;
    };
    for (Count c :
         {Count{"polygons", h.polyCount}, Count{"vertices", h.vertCount}, Count{"links", h.maxLinkCount},
          Count{"detail meshes", h.detailMeshCount}, Count{"detail vertices", h.detailVertCount},
          Count{"detail triangles", h.detailTriCount}, Count{"tree nodes", h.bvNodeCount}})
        if (c.n < 0 || c.n > kMaxCount)
            return "its count of " + std::string(c.what) + " (" + std::to_string(c.n) + ") is out of range";
    if (h.polyCount == 0 || h.vertCount < 3) return "it has no polygons";
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return "it has off-mesh connections";
    if (h.detailMeshCount != h.polyCount) return "its detail meshes are not one a polygon";
    if (h.bvNodeCount == 0) return "it has no bounding-volume tree";
    const long end = layoutOf(h).end;
    if (end != size)
        return "its counts make " + std::to_string(end) + " bytes, but it has " + std::to_string(size) +
               (end > size ? " (it is truncated)" : "");
    const float numbers[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bvQuantFactor};
    if (!finite(numbers, 4) || !finite(h.bmin, 3) || !finite(h.bmax, 3))
        return "its header holds a number that is not finite, or too large";
    for (int i = 0; i < 3; ++i)
        // Detour quantises points inside the bounds, plus one, to 16 bits by the factor.
        if (!(h.bmin[i] <= h.bmax[i]) || !(h.bvQuantFactor > 0.0f) ||
            !(double(h.bmax[i] - h.bmin[i]) * h.bvQuantFactor + 1.0 < 65536.0))
            return "its bounds or their quantisation are out of range";
    return std::nullopt;
}

// Every polygon's corners and neighbours; the links Detour makes for them must fit.
std::optional<std::string> checkPolygons(const dtMeshHeader& h, const dtPoly* polys) {
    long edges = 0;
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = polys[i];
        const std::string which = "polygon " + std::to_string(i);
        if (p.getType() != DT_POLYTYPE_GROUND) return which + " is not a ground polygon";
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON)
            return which + " has " + std::to_string(p.vertCount) + " corners";
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) return which + " has a corner past the tile's vertices";
            const unsigned short n = p.neis[j];
            if (n & DT_EXT_LINK) {
                // An edge on the tile's border toward one of the eight sides.
                if ((n & ~DT_EXT_LINK) > 7) return which + " has a border edge toward no side";
            } else if (n > h.polyCount) {
                return which + " has a neighbour past the tile's polygons";
            }
        }
        edges += p.vertCount;
    }
    if (h.maxLinkCount < edges) return "it has fewer links than its polygons have edges";
    return std::nullopt;
}

std::optional<std::string> checkDetail(const dtMeshHeader& h, const dtPoly* polys, const dtPolyDetail* meshes,
                                       const unsigned char* tris) {
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPolyDetail& d = meshes[i];
        const std::string which = "polygon " + std::to_string(i) + "'s detail mesh";
        if (long(d.vertBase) + d.vertCount > h.detailVertCount)
            return which + " runs past the detail vertices";
        if (long(d.triBase) + d.triCount > h.detailTriCount) return which + " runs past the detail triangles";
        // Detour's nearest point on a polygon takes an edge of its detail triangles, and reads a
        // null point when it finds none: every polygon has a triangle, of three distinct corners.
        if (d.triCount == 0) return which + " has no triangles";
        const int corners = polys[i].vertCount + d.vertCount;
        for (long t = d.triBase; t < long(d.triBase) + d.triCount; ++t) {
            const unsigned char* c = tris + t * 4;
            for (int k = 0; k < 3; ++k)
                if (c[k] >= corners) return which + " has a triangle corner past its vertices";
            if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2])
                return which + " has a triangle with a corner twice";
        }
    }
    return std::nullopt;
}

// The tree is walked front to back: a leaf names a polygon, any other node how many nodes to skip.
std::optional<std::string> checkTree(const dtMeshHeader& h, const dtBVNode* nodes) {
    for (long i = 0; i < h.bvNodeCount; ++i) {
        const int n = nodes[i].i;
        if (n >= h.polyCount) return "tree node " + std::to_string(i) + " names a polygon past the tile's";
        if (n < 0 && (n == INT32_MIN || i - long(n) > h.bvNodeCount))
            return "tree node " + std::to_string(i) + " skips past the tree's end";
        for (int k = 0; k < 3; ++k)
            if (nodes[i].bmin[k] > nodes[i].bmax[k])
                return "tree node " + std::to_string(i) + " has its bounds inside out";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> checkNavTile(std::span<const unsigned char> bytes) {
    if (bytes.size() < sizeof(dtMeshHeader)) return "it is too short for a Detour tile (it is truncated)";
    if (bytes.size() > std::size_t(kMaxCount) * 64) return "it is too large for a Detour tile";
    // Read through a copy aligned as Detour's own data is.
    std::vector<std::uint32_t> words((bytes.size() + 3) / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    const auto* base = reinterpret_cast<const unsigned char*>(words.data());
    dtMeshHeader h;
    std::memcpy(&h, base, sizeof h);
    if (auto why = checkHeader(h, long(bytes.size()))) return why;
    const Layout l = layoutOf(h);
    const auto* verts = reinterpret_cast<const float*>(base + l.verts);
    const auto* detailVerts = reinterpret_cast<const float*>(base + l.detailVerts);
    if (!finite(verts, 3L * h.vertCount) || !finite(detailVerts, 3L * h.detailVertCount))
        return "it has a vertex that is not a finite number, or lies too far out";
    const auto* polys = reinterpret_cast<const dtPoly*>(base + l.polys);
    if (auto why = checkPolygons(h, polys)) return why;
    if (auto why = checkDetail(h, polys, reinterpret_cast<const dtPolyDetail*>(base + l.detailMeshes),
                               base + l.detailTris))
        return why;
    return checkTree(h, reinterpret_cast<const dtBVNode*>(base + l.bvTree));
}

} // namespace engine
