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

// A navigation mesh built with Recast from triangles in world space, and the Detour queries over it.
// It is built in memory every time: tile bytes read back from disk would be trusted by Detour as they
// are, so none are.
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Nothing walkable (no triangles, or none flat enough) is an error, as is a Recast failure.
    static std::unique_ptr<NavMesh> build(const std::vector<glm::vec3>& vertices,
                                          const std::vector<std::uint32_t>& indices,
                                          const NavMeshSettings& settings, std::string& error);

    const NavMeshSettings& settings() const { return settings_; }
    int polygonCount() const;

    // The nearest point on the mesh within `reach` horizontally (and twice the agent height vertically).
    std::optional<glm::vec3> nearestPoint(const glm::vec3& p, float reach) const;
    NavPath findPath(const glm::vec3& from, const glm::vec3& to) const;
    // The polygon under or nearest to p, as Detour's reference; 0 when there is none within reach.
    std::uint64_t nearestPolygon(const glm::vec3& p, float reach, glm::vec3& onMesh) const;

    dtNavMesh& detour() { return *mesh_; }
    const dtQueryFilter& filter() const { return *filter_; }

private:
    NavMesh();

    NavMeshSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
};

} // namespace engine
