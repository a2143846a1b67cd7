#include "app/NavMeshBaker.h"

#include "app/HeadlessLevel.h"
#include "platform/navigation/BakedNavMeshes.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"

#include <cstdio>
#include <map>

namespace app {

namespace {

constexpr int kChapters = 7;

std::string hex(std::uint64_t key) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(key));
    return text;
}

// The frames a chapter's start takes to settle: the completion markers of the chapters before it
// put their parts of the level (doors, keys, the market's glass) into their finished state in the
// first frame.
constexpr int kSettleFrames = 60;

// Agents awake once the scene has loaded (their mesh is made then), and agents waiting to be woken
// in this chapter: only their own object is switched off, the part of the level they stand in is
// there. Those under another chapter's switched-off part do not count.
struct Agents {
    bool awake = false, waiting = false;
};

Agents agentsOf(const engine::Scene& scene) {
    Agents agents;
    for (const engine::NavMeshAgent* agent : scene.findObjectsOfType<engine::NavMeshAgent>(true)) {
        const engine::Transform* parent = agent->transform().parent();
        if (agent->object().activeInHierarchy())
            agents.awake = true;
        else if (!parent || parent->object().activeInHierarchy())
            agents.waiting = true;
    }
    return agents;
}

} // namespace

std::optional<std::string> bakeNavMeshes(const std::string& scene, NavMeshBake& bake) {
    struct Layout {
        engine::BakedNavMesh mesh;
        std::string chapters;
    };
    std::map<std::uint64_t, Layout> layouts;
    for (int chapter = 0; chapter < kChapters; ++chapter) {
        HeadlessLevel level(chapter);
        if (auto problem = level.load(scene)) return *problem;
        const engine::Scene& loaded = level.scene();
        auto* nav = engine::NavigationSystem::of(loaded);
        if (!nav) continue;
        const Agents agents = agentsOf(loaded);
        // A creature woken later finds the level as the chapter's start left it.
        for (bool settled : {false, true}) {
            if (!(settled ? agents.waiting : agents.awake)) continue;
            if (settled) level.frames(kSettleFrames);
            std::vector<glm::vec3> vertices;
            std::vector<std::uint32_t> indices;
            nav->gatherGeometry(vertices, indices);
            const std::uint64_t key = engine::NavMesh::contentKey(vertices, indices, nav->settings());
            Layout& layout = layouts[key];
            layout.chapters +=
                (layout.chapters.empty() ? "" : ", ") + std::to_string(chapter) + (settled ? " (woken)" : "");
            if (!layout.mesh.tile.empty()) continue;
            std::string error;
            layout.mesh.key = key;
            layout.mesh.tile = engine::NavMesh::buildTile(vertices, indices, nav->settings(), error);
            if (layout.mesh.tile.empty())
                return scene + ", chapter " + std::to_string(chapter) + ": " + error;
        }
    }
    std::vector<engine::BakedNavMesh> meshes;
    bake.report.clear();
    for (auto& [key, layout] : layouts) {
        bake.report += "chapter " + layout.chapters + ": mesh " + hex(key) + ", " +
                       std::to_string(layout.mesh.tile.size()) + " bytes\n";
        meshes.push_back(std::move(layout.mesh));
    }
    bake.file = engine::BakedNavMeshes::write(std::move(meshes));
    return std::nullopt;
}

} // namespace app
