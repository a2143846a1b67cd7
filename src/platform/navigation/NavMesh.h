#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// How the mesh is built for the agents that walk it. Lengths are world units (metres).
struct NavMeshSettings {
    float agentRadius = 0.5f; // units kept clear of walls
    float agentHeight = 2.0f; // units of headroom an agent needs
    float agentClimb = 0.4f;  // the highest step an agent walks up, units
    float agentSlope = 45.0f; // the steepest walkable slope, degrees
    float cellSize = 0.3f;    // the voxels' width, units
    float cellHeight = 0.2f;  // the voxels' height, units
};

struct NavPath {
    std::vector<glm::vec3> points;
    // False when the destination lies off the mesh or in a part of it that cannot be reached from the
    // start; the points then end at the nearest reachable place.
    bool complete = false;
};

// Detour's data of one tile, as Recast's build makes it: the level's whole mesh, and what a baked
// file keeps (docs/creature-and-mechanisms.md).
using NavTile = std::vector<unsigned char>;

// A navigation mesh built with Recast from triangles in world space, or made from a tile baked
// earlier and checked, and the Detour queries over it.
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Nothing walkable (no triangles, or none flat enough) is an error, as is a Recast failure.
    static std::unique_ptr<NavMesh> build(const std::vector<glm::vec3>& vertices,
                                          const std::vector<std::uint32_t>& indices,
                                          const NavMeshSettings& settings, std::string& error);
    // The tile that build() makes a mesh of; empty, with the error, when it cannot be built.
    static NavTile buildTile(const std::vector<glm::vec3>& vertices,
                             const std::vector<std::uint32_t>& indices, const NavMeshSettings& settings,
                             std::string& error);
    // A mesh of a tile from anywhere: Detour trusts a tile's bytes as they are, so the tile is
    // checked whole first (checkNavTile) and refused with the reason when anything in it is off.
    static std::unique_ptr<NavMesh> fromTile(const NavTile& tile, const NavMeshSettings& settings,
                                             std::string& error);
    // A hash of everything that shapes the tile build() makes: the geometry's exact bits, the build
    // settings as Recast takes them and the version of Recast/Detour. Equal keys, equal tiles.
    static std::uint64_t contentKey(const std::vector<glm::vec3>& vertices,
                                    const std::vector<std::uint32_t>& indices,
                                    const NavMeshSettings& settings);

    const NavMeshSettings& settings() const { return settings_; }
    int polygonCount() const;

    // The nearest point on the mesh within `reach` horizontally (and twice the agent height vertically).
    std::optional<glm::vec3> nearestPoint(const glm::vec3& p, float reach) const;
    NavPath findPath(const glm::vec3& from, const glm::vec3& to) const;
    // The same into a path kept by the caller, whose storage it reuses.
    void findPath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const;
    // The polygon under or nearest to p, as Detour's reference; 0 when there is none within reach.
    std::uint64_t nearestPolygon(const glm::vec3& p, float reach, glm::vec3& onMesh) const;

    dtNavMesh& detour() { return *mesh_; }
    const dtQueryFilter& filter() const { return *filter_; }

private:
    NavMesh();
    static std::unique_ptr<NavMesh> detourMesh(const NavTile& tile, const NavMeshSettings& settings,
                                               std::string& error);

    NavMeshSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
};

} // namespace engine
