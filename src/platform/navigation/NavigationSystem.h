#pragma once

#include "platform/navigation/NavMesh.h"
#include "platform/scene/SceneSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

class dtCrowd;

namespace engine {

class NavMeshAgent;

// The scene's navigation mesh and the crowd that walks its agents. The mesh is made once the scene
// has loaded, from the static colliders on the walkable layers (colliders without a rigid body, not
// triggers, not character bodies): taken from the meshes baked beside the scene's file when one
// there was baked from exactly this geometry and these settings, built otherwise. Agents move at
// the start of each frame, before the physics steps, so their kinematic bodies are where the
// agents put them when the world steps.
class NavigationSystem : public SceneSystem {
public:
    explicit NavigationSystem(Scene& scene);
    ~NavigationSystem() override;

    static NavigationSystem* of(const Scene& scene);

    std::string_view settingsKey() const override { return "navigation"; }
    void readSettings(const nlohmann::json& block, LoadIssues& issues) override;
    void onSceneLoaded() override;
    void frameBegin(double dt) override;

    // Builds the mesh again from the colliders as they are now; agents are placed afresh.
    bool rebuild();
    const NavMesh* mesh() const { return mesh_.get(); }
    enum class MeshSource { None, Baked, Built };
    // Where the current mesh came from.
    MeshSource meshSource() const { return source_; }
    // The file the scene's baked meshes are kept in, beside its own ("MC_maps.navmesh" in the
    // assets for the scene "MC_maps", "level.navmesh" beside "level.json"); empty for a scene
    // made from text.
    static std::string bakedFileOf(const std::string& sceneSource);
    const NavMeshSettings& settings() const { return settings_; }
    std::uint32_t walkableLayers() const { return walkableLayers_; }
    // The level's walkable geometry as the mesh is built from it.
    void gatherGeometry(std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices) const;

    void update(float dt);

    // Called by the agents.
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    dtCrowd* crowd() { return crowd_.get(); }

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    void place(NavMeshAgent& agent);
    std::unique_ptr<NavMesh> bakedMesh(const std::vector<glm::vec3>& vertices,
                                       const std::vector<std::uint32_t>& indices);
    void sayOnce(bool warning, const std::string& line);

    NavMeshSettings settings_;
    std::uint32_t walkableLayers_ = ~0u;
    int maxAgents_ = 32;
    bool built_ = false;
    bool said_ = false;
    MeshSource source_ = MeshSource::None;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    std::vector<NavMeshAgent*> agents_;
};

} // namespace engine
