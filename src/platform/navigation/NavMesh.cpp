#include "platform/navigation/NavMesh.h"

#include "platform/navigation/ContentHash.h"
#include "platform/navigation/NavTileCheck.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

constexpr int kMaxPolys = 512;
// The version of Recast/Detour the game is built with, as its package names it (CMake finds it).
constexpr const char* kRecastVersion = GRIP_RECAST_VERSION;
constexpr unsigned short kWalkFlag = 1;
// One tile holds the whole level; beyond this many cells a build would take seconds and much memory.
constexpr double kMaxCells = 4096.0 * 4096.0;
// Recast keeps a polygon's corners as 16-bit cell counts, so no side of the grid may be longer.
constexpr double kMaxSideCells = 65535.0;

// Recast's intermediate products, freed however the build ends.
struct BuildParts {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~BuildParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// The geometry is checked before Recast sees any of it.
bool checkGeometry(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices,
                   std::string& error) {
    if (vertices.empty() || indices.size() < 3) {
        error = "no geometry to build a navigation mesh from";
        return false;
    }
    for (std::uint32_t i : indices)
        if (i >= vertices.size()) {
            error = "navigation geometry has a triangle index out of range";
            return false;
        }
    for (const glm::vec3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            error = "navigation geometry has a point that is not a finite number";
            return false;
        }
    return true;
}

// The cells along one axis of the grid, measured in double: Recast's own int count wraps for a
// floor stretched far enough, and its height field would then ask for an absurd allocation.
double cellsAlong(float min, float max, float cell) {
    return std::floor((double(max) - double(min)) / double(cell) + 0.5);
}

// Recast's settings for these agents, over a grid that covers the geometry; false when that grid
// would be too large to build.
bool gridFor(const float* verts, int nv, const NavMeshSettings& s, rcConfig& cfg, std::string& error) {
    if (!(s.cellSize > 0.0f && s.cellHeight > 0.0f)) {
        error = "the navigation mesh's cells need a size above 0";
        return false;
    }
    cfg = rcConfig{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    // A cell of room on every side: Recast cannot rasterise into a grid with no width (a level that
    // is one wall), and the border keeps edge polygons whole.
    for (int i = 0; i < 3; ++i) {
        cfg.bmin[i] -= cfg.cs;
        cfg.bmax[i] += cfg.cs;
    }
    const double width = cellsAlong(cfg.bmin[0], cfg.bmax[0], cfg.cs);
    const double depth = cellsAlong(cfg.bmin[2], cfg.bmax[2], cfg.cs);
    if (width > kMaxSideCells || depth > kMaxSideCells || width * depth > kMaxCells) {
        char measure[128];
        std::snprintf(measure, sizeof measure, "%.0f by %.0f cells", width, depth);
        error = "the level is too large for a navigation mesh: " + std::string(measure) + " of " +
                std::to_string(cfg.cs) + " units, at most " + std::to_string(int(kMaxSideCells)) +
                " on a side and " + std::to_string(int(kMaxCells)) + " in all";
        return false;
    }
    cfg.width = int(width);
    cfg.height = int(depth);
    return true;
}

// The stages below return what failed, or null when they went through.

// The triangles rasterised into a height field, less the spans an agent cannot stand on.
const char* rasterise(rcContext& ctx, const rcConfig& cfg, const float* verts, int nv,
                      const std::vector<int>& tris, BuildParts& parts) {
    const int nt = int(tris.size() / 3);
    parts.solid = rcAllocHeightfield();
    if (!parts.solid ||
        !rcCreateHeightfield(&ctx, *parts.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return "height field";
    std::vector<unsigned char> areas(nt, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *parts.solid,
                              cfg.walkableClimb))
        return "rasterising";
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.solid);
    return nullptr;
}

// The walkable spans, kept clear of walls by the agent's radius and split into regions, traced as
// contours and made into polygons with their detail mesh.
const char* buildPolygons(rcContext& ctx, const rcConfig& cfg, BuildParts& parts) {
    parts.compact = rcAllocCompactHeightfield();
    if (!parts.compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid, *parts.compact))
        return "compact height field";
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.compact)) return "erosion";
    if (!rcBuildDistanceField(&ctx, *parts.compact)) return "distance field";
    if (!rcBuildRegions(&ctx, *parts.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return "regions";
    parts.contours = rcAllocContourSet();
    if (!parts.contours ||
        !rcBuildContours(&ctx, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.contours))
        return "contours";
    parts.polys = rcAllocPolyMesh();
    if (!parts.polys || !rcBuildPolyMesh(&ctx, *parts.contours, cfg.maxVertsPerPoly, *parts.polys))
        return "polygons";
    parts.detail = rcAllocPolyMeshDetail();
    if (!parts.detail || !rcBuildPolyMeshDetail(&ctx, *parts.polys, *parts.compact, cfg.detailSampleDist,
                                                cfg.detailSampleMaxError, *parts.detail))
        return "detail mesh";
    for (int i = 0; i < parts.polys->npolys; ++i)
        parts.polys->flags[i] = parts.polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    return nullptr;
}

// Detour's data for the polygons, one tile for the whole level; the caller owns it.
const char* detourData(const rcConfig& cfg, const NavMeshSettings& s, const BuildParts& parts,
                       unsigned char*& data, int& size) {
    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = parts.polys->verts;
    params.vertCount = parts.polys->nverts;
    params.polys = parts.polys->polys;
    params.polyAreas = parts.polys->areas;
    params.polyFlags = parts.polys->flags;
    params.polyCount = parts.polys->npolys;
    params.nvp = parts.polys->nvp;
    params.detailMeshes = parts.detail->meshes;
    params.detailVerts = parts.detail->verts;
    params.detailVertsCount = parts.detail->nverts;
    params.detailTris = parts.detail->tris;
    params.detailTriCount = parts.detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, parts.polys->bmin);
    rcVcopy(params.bmax, parts.polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    return dtCreateNavMeshData(&params, &data, &size) ? nullptr : "Detour data";
}

} // namespace

NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {
}

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

NavTile NavMesh::buildTile(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices,
                           const NavMeshSettings& s, std::string& error) {
    if (!checkGeometry(vertices, indices, error)) return {};
    const float* verts = &vertices[0].x;
    const int nv = int(vertices.size());
    const std::vector<int> tris(indices.begin(), indices.begin() + indices.size() / 3 * 3);
    rcConfig cfg;
    if (!gridFor(verts, nv, s, cfg, error)) return {};

    auto fail = [&](const char* what) {
        error = std::string("navigation mesh build failed: ") + what;
        return NavTile{};
    };
    rcContext ctx(false);
    BuildParts parts;
    if (const char* failed = rasterise(ctx, cfg, verts, nv, tris, parts)) return fail(failed);
    if (const char* failed = buildPolygons(ctx, cfg, parts)) return fail(failed);
    if (parts.polys->npolys == 0) {
        error = "nothing in the level is walkable for the navigation agent";
        return {};
    }
    unsigned char* data = nullptr;
    int size = 0;
    if (const char* failed = detourData(cfg, s, parts, data, size)) return fail(failed);
    NavTile tile(data, data + size);
    dtFree(data);
    return tile;
}

std::unique_ptr<NavMesh> NavMesh::build(const std::vector<glm::vec3>& vertices,
                                        const std::vector<std::uint32_t>& indices, const NavMeshSettings& s,
                                        std::string& error) {
    NavTile tile = buildTile(vertices, indices, s, error);
    if (tile.empty()) return nullptr;
    return detourMesh(tile, s, error);
}

std::unique_ptr<NavMesh> NavMesh::fromTile(const NavTile& tile, const NavMeshSettings& s,
                                           std::string& error) {
    if (auto why = checkNavTile(tile)) {
        error = *why;
        return nullptr;
    }
    return detourMesh(tile, s, error);
}

// The tile just built, or checked, as Detour's mesh and query.
std::unique_ptr<NavMesh> NavMesh::detourMesh(const NavTile& tile, const NavMeshSettings& s,
                                             std::string& error) {
    // Detour writes its links into the tile's bytes and frees them with the mesh: its own copy.
    auto* data = static_cast<unsigned char*>(dtAlloc(int(tile.size()), DT_ALLOC_PERM));
    if (!data) {
        error = "no memory for the navigation mesh";
        return nullptr;
    }
    std::memcpy(data, tile.data(), tile.size());
    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->settings_ = s;
    nav->mesh_ = dtAllocNavMesh();
    if (!nav->mesh_ || dtStatusFailed(nav->mesh_->init(data, int(tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "navigation mesh build failed: Detour mesh";
        return nullptr;
    }
    nav->query_ = dtAllocNavMeshQuery();
    if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_, 2048))) {
        error = "navigation mesh build failed: Detour query";
        return nullptr;
    }
    nav->filter_->setIncludeFlags(kWalkFlag);
    return nav;
}

std::uint64_t NavMesh::contentKey(const std::vector<glm::vec3>& vertices,
                                  const std::vector<std::uint32_t>& indices, const NavMeshSettings& s) {
    ContentHash hash;
    hash.bytes(kRecastVersion, std::strlen(kRecastVersion) + 1);
    hash.value(DT_NAVMESH_VERSION).value(sizeof(dtPolyRef));
    hash.value(vertices.size()).value(indices.size());
    for (const glm::vec3& v : vertices)
        hash.value(v.x).value(v.y).value(v.z);
    for (std::uint32_t i : indices)
        hash.value(i);
    // Recast's whole configuration as the build hands it over (the grid over the geometry, every
    // threshold and sample distance), and what the Detour data takes from the settings directly.
    hash.value(s.agentRadius).value(s.agentHeight).value(s.agentClimb);
    std::string unused;
    rcConfig cfg;
    if (!vertices.empty() && gridFor(&vertices[0].x, int(vertices.size()), s, cfg, unused)) {
        for (int v : {cfg.width, cfg.height, cfg.tileSize, cfg.borderSize, cfg.walkableHeight,
                      cfg.walkableClimb, cfg.walkableRadius, cfg.maxEdgeLen, cfg.minRegionArea,
                      cfg.mergeRegionArea, cfg.maxVertsPerPoly})
            hash.value(v);
        for (float v : {cfg.cs, cfg.ch, cfg.bmin[0], cfg.bmin[1], cfg.bmin[2], cfg.bmax[0], cfg.bmax[1],
                        cfg.bmax[2], cfg.walkableSlopeAngle, cfg.maxSimplificationError, cfg.detailSampleDist,
                        cfg.detailSampleMaxError})
            hash.value(v);
    } else {
        hash.value(s.agentSlope).value(s.cellSize).value(s.cellHeight);
    }
    return hash.get();
}

int NavMesh::polygonCount() const {
    const dtNavMesh* mesh = mesh_;
    int count = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

std::optional<glm::vec3> NavMesh::nearestPoint(const glm::vec3& p, float reach) const {
    float extents[3] = {reach, settings_.agentHeight * 2.0f, reach};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&p.x, extents, filter_.get(), &ref, nearest)) || ref == 0)
        return std::nullopt;
    return glm::vec3(nearest[0], nearest[1], nearest[2]);
}

std::uint64_t NavMesh::nearestPolygon(const glm::vec3& p, float reach, glm::vec3& onMesh) const {
    float extents[3] = {reach, settings_.agentHeight * 2.0f, reach};
    dtPolyRef ref = 0;
    float nearest[3] = {p.x, p.y, p.z};
    if (dtStatusFailed(query_->findNearestPoly(&p.x, extents, filter_.get(), &ref, nearest))) return 0;
    onMesh = glm::vec3(nearest[0], nearest[1], nearest[2]);
    return ref;
}

NavPath NavMesh::findPath(const glm::vec3& from, const glm::vec3& to) const {
    NavPath path;
    findPath(from, to, path);
    return path;
}

void NavMesh::findPath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const {
    path.points.clear();
    path.complete = false;
    float near[3] = {2.0f, settings_.agentHeight * 2.0f, 2.0f};
    float far[3] = {50.0f, 50.0f, 50.0f};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    query_->findNearestPoly(&from.x, near, filter_.get(), &startRef, start);
    if (!startRef) query_->findNearestPoly(&from.x, far, filter_.get(), &startRef, start);
    if (!startRef) return;
    query_->findNearestPoly(&to.x, near, filter_.get(), &endRef, end);
    if (!endRef) query_->findNearestPoly(&to.x, far, filter_.get(), &endRef, end);
    if (!endRef) return;

    dtPolyRef polys[kMaxPolys];
    int count = 0;
    dtStatus status = query_->findPath(startRef, endRef, start, end, filter_.get(), polys, &count, kMaxPolys);
    if (dtStatusFailed(status) || count == 0) return;
    float target[3] = {end[0], end[1], end[2]};
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    if (partial) query_->closestPointOnPoly(polys[count - 1], &to.x, target, nullptr);

    float straight[kMaxPolys * 3];
    int points = 0;
    query_->findStraightPath(start, target, polys, count, straight, nullptr, nullptr, &points, kMaxPolys);
    path.points.reserve(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i)
        path.points.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    // The destination counts as reached when the mesh passes under it (within the climb height),
    // not merely when some polygon lies near it.
    glm::vec3 last = path.points.empty() ? glm::vec3(target[0], target[1], target[2]) : path.points.back();
    float horizontal = glm::length(glm::vec2(last.x - to.x, last.z - to.z));
    path.complete = !partial && horizontal <= settings_.cellSize * 1.5f + settings_.agentRadius &&
                    std::abs(last.y - to.y) <= settings_.agentHeight;
}

} // namespace engine
