/*
 * Owns a scene's navigation mesh and the Detour crowd on it, and moves the agents. Settings are
 * read first; once the scene has loaded, rebuild() gathers the colliders' triangles, takes a baked
 * mesh or builds one, sets up the crowd and places the agents registered so far. Each frame
 * update() steps the crowd and copies its positions back to the objects. An agent's crowdIndex_
 * ties it to its slot in the current crowd and is -1 without one, so it must be reset whenever the
 * slot or the crowd goes away.
 */
#include "platform/navigation/NavigationSystem.h"

#include "platform/core/AssetFiles.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/JsonText.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/PortableMath.h"
#include "platform/navigation/BakedNavMeshes.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The initialiser runs for its side effect, making the system known under its name during static
// initialisation; the value itself is not read.
[[maybe_unused]] const bool registered = [] {
    SceneSystem::registerFactory("navigation",
                                 [](Scene& scene) { return std::make_unique<NavigationSystem>(scene); });
    return true;
}();

constexpr float kPlacementReach = 5.0f;

} // namespace

void NavigationSystem::CrowdDeleter::operator()(dtCrowd* crowd) const {
    // The crowd comes from dtAllocCrowd, so it has to go back through Detour's own allocator, not
    // through delete.
    dtFreeCrowd(crowd);
}

NavigationSystem::NavigationSystem(Scene& scene) : SceneSystem(scene) {
}

NavigationSystem::~NavigationSystem() {
    // Agents may outlive the system; with a null pointer their later onDisable or setDestination
    // does not reach into it.
    for (NavMeshAgent* a : agents_) {
        a->system_ = nullptr;
        a->crowdIndex_ = -1;
    }
}

NavigationSystem* NavigationSystem::of(const Scene& scene) {
    return scene.system<NavigationSystem>();
}

// Overrides the defaults key by key. A bad value is reported and leaves the earlier one in place,
// and reading goes on with the next key.
void NavigationSystem::readSettings(const nlohmann::json& block, LoadIssues& issues) {
    if (!block.is_object()) {
        issues.add("navigation", "expected an object");
        return;
    }
    struct Number {
        const char* key;
        float* target;
        float min;
    };
    // Each plain number with the least value it may take; the radius may be 0, while the sizes of
    // cells and the height may not.
    const Number numbers[] = {
        {"agentRadius", &settings_.agentRadius, 0.0f}, {"agentHeight", &settings_.agentHeight, 0.01f},
        {"agentClimb", &settings_.agentClimb, 0.0f},   {"agentSlope", &settings_.agentSlope, 0.0f},
        {"cellSize", &settings_.cellSize, 0.01f},      {"cellHeight", &settings_.cellHeight, 0.01f}};
    for (auto it = block.begin(); it != block.end(); ++it) {
        const std::string& key = it.key();
        std::string where = "navigation." + key;
        auto number = std::find_if(std::begin(numbers), std::end(numbers),
                                   [&](const Number& n) { return key == n.key; });
        if (number != std::end(numbers)) {
            if (auto v = jsonFloat(*it); v && *v >= number->min)
                *number->target = *v;
            else
                issues.add(where, "expected a number of at least " + std::to_string(number->min));
        } else if (key == "maxAgents") {
            if (auto n = jsonInt(*it); n && *n > 0 && *n <= 1024)
                maxAgents_ = *n;
            else
                issues.add(where, "expected a whole number from 1 to 1024");
        } else if (key == "walkableLayers") {
            if (!it->is_array()) {
                issues.add(where, "expected a list of layer names");
                continue;
            }
            // A list replaces the default of all layers instead of adding to it, so an empty list
            // leaves nothing walkable. Names on layers 0 and 3 give the mask 9.
            walkableLayers_ = 0;
            for (const auto& name : *it) {
                auto index =
                    name.is_string() ? scene().layers().index(name.get<std::string>()) : std::nullopt;
                if (index)
                    walkableLayers_ |= 1u << *index;
                else
                    issues.add(where, name.is_string() ? Layers::unknown(name.get<std::string>())
                                                       : "expected a layer name, got " + name.dump());
            }
        } else {
            issues.add(where, "unknown setting");
        }
    }
    if (settings_.agentSlope > 90.0f) issues.add("navigation.agentSlope", "expected at most 90 degrees");
}

void NavigationSystem::gatherGeometry(std::vector<glm::vec3>& vertices,
                                      std::vector<std::uint32_t>& indices) const {
    for (Collider* c : scene().findObjectsOfType<Collider>()) {
        if (!c->isActiveAndEnabled() || c->isTrigger() || dynamic_cast<CharacterController*>(c)) continue;
        if (PhysicsSystem::liveRigidbody(*c)) continue;
        // The shift binds before the mask: with layers 0 and 3 walkable, layer 3 gives 9 >> 3 & 1
        // = 1 and layer 2 gives 0.
        if (!(walkableLayers_ >> c->object().layer() & 1u)) continue;
        c->appendWorldTriangles(vertices, indices);
    }
}

void NavigationSystem::onSceneLoaded() {
    // Set even if no mesh comes of it, since from here on addAgent may build one for a late agent.
    built_ = true;
    rebuild();
}

bool NavigationSystem::rebuild() {
    // The indices belong to the crowd about to be freed. The crowd goes before the mesh because it
    // works on the mesh's data.
    for (NavMeshAgent* a : agents_)
        a->crowdIndex_ = -1;
    crowd_.reset();
    mesh_.reset();
    source_ = MeshSource::None;
    // A scene without agents needs no mesh; the first agent to arrive has it built then. This keeps
    // loading a level with no creature in it quick.
    if (agents_.empty()) return false;
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    // Needed for a baked mesh too, because its key is computed from this geometry and the
    // settings.
    gatherGeometry(vertices, indices);
    mesh_ = bakedMesh(vertices, indices);
    source_ = MeshSource::Baked;
    if (!mesh_) {
        std::string error;
        mesh_ = NavMesh::build(vertices, indices, settings_, error);
        source_ = MeshSource::Built;
        if (!mesh_) {
            scene().log().warning("Navigation: " + error);
            source_ = MeshSource::None;
            return false;
        }
    }
    crowd_.reset(dtAllocCrowd());
    // The settings allow an agent radius of 0, but the crowd sizes its proximity grid by this
    // radius, hence the floor of 0.01.
    if (!crowd_ || !crowd_->init(maxAgents_, std::max(settings_.agentRadius, 0.01f), &mesh_->detour())) {
        scene().log().warning("Navigation: the agent crowd could not be set up");
        crowd_.reset();
        mesh_.reset();
        return false;
    }
    for (NavMeshAgent* a : agents_)
        place(*a);
    return true;
}

std::string NavigationSystem::bakedFileOf(const std::string& sceneSource) {
    if (sceneSource.empty()) return "";
    if (SceneLoader::validSceneName(sceneSource)) return "scenes/" + sceneSource + ".navmesh";
    std::string stem = sceneSource;
    // Only a .json ending is replaced: "a/level.json" gives "a/level.navmesh", "a/level.txt" gives
    // "a/level.txt.navmesh".
    if (stem.ends_with(".json")) stem.resize(stem.size() - 5);
    return stem + ".navmesh";
}

// The mesh baked for this geometry, from the file beside the scene's; null, with one line saying
// why, when there is none or it cannot be used, and the mesh is built.
std::unique_ptr<NavMesh> NavigationSystem::bakedMesh(const std::vector<glm::vec3>& vertices,
                                                     const std::vector<std::uint32_t>& indices) {
    const std::string source = scene().sourceFile();
    const std::string name = bakedFileOf(source);
    if (name.empty()) return nullptr;
    const bool asset = SceneLoader::validSceneName(source);
    const std::string shown = asset ? AssetFiles::shown(name) : name;
    std::string file;
    if (auto problem = asset ? AssetFiles::read(name, file) : JsonText::readFile(name, file)) {
        // A missing file is ordinary and logged as information; one that is there but cannot be
        // read is a warning.
        const bool missing = *problem == "no such file";
        sayOnce(!missing,
                "Navigation: no baked navigation mesh (" + shown + ": " + *problem + "); building it");
        return nullptr;
    }
    NavTile tile;
    std::string why;
    switch (BakedNavMeshes::find(file, NavMesh::contentKey(vertices, indices, settings_), tile, why)) {
    case BakedNavMeshes::Found::Tile:
        // A tile that is found but does not make a mesh leaves its reason in why and ends in the
        // same refusal as a file that find() refused.
        if (auto mesh = NavMesh::fromTile(tile, settings_, why)) return mesh;
        break;
    case BakedNavMeshes::Found::None:
        sayOnce(true, "Navigation: " + shown +
                          " holds no mesh baked from the level as it stands (scripts/bake-navmesh bakes it); "
                          "building it");
        return nullptr;
    case BakedNavMeshes::Found::Refused:
        break;
    }
    sayOnce(true,
            "Navigation: refused the baked navigation mesh " + shown + ": " + why + "; building it instead");
    return nullptr;
}

void NavigationSystem::sayOnce(bool warning, const std::string& line) {
    // One line in the system's lifetime, whichever comes first, so repeated rebuilds do not fill
    // the log.
    if (said_) return;
    said_ = true;
    if (warning)
        scene().log().warning(line);
    else
        scene().log().info(line);
}

void NavigationSystem::addAgent(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
    // During the load the mesh does not exist yet; onSceneLoaded places everyone.
    if (built_) {
        // rebuild() places this agent along with the others; place() then takes it out and adds it
        // again. If no mesh could be made there is no crowd, and place() does nothing.
        if (!mesh_) rebuild();
        place(agent);
    }
}

// The index is cleared along with the slot because the crowd hands free slots to later agents; an
// old index would steer someone else's.
void NavigationSystem::removeAgent(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.hasPath_ = false;
    agent.velocity_ = glm::vec3(0.0f);
    std::erase(agents_, &agent);
}

// Puts the agent into the crowd at the mesh point nearest its feet, giving up any slot it held.
// The new slot has no move target, so a caller that wants the walk to go on must set the
// destination again. Without mesh in reach the index stays -1 and the agent stands still; the
// warning comes once until a placing succeeds.
void NavigationSystem::place(NavMeshAgent& agent) {
    if (!crowd_) return;
    if (agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    glm::vec3 feet = agent.transform().position() - glm::vec3(0, agent.baseOffset_, 0);
    glm::vec3 onMesh;
    if (!mesh_->nearestPolygon(feet, kPlacementReach, onMesh)) {
        if (!agent.warnedOffMesh_)
            scene().log().warning("NavMeshAgent on " + agent.object().path() +
                                  ": no navigation mesh near the agent");
        agent.warnedOffMesh_ = true;
        return;
    }
    agent.warnedOffMesh_ = false;
    dtCrowdAgentParams params{};
    params.radius = settings_.agentRadius;
    params.height = settings_.agentHeight;
    params.maxAcceleration = agent.acceleration_;
    params.maxSpeed = agent.speed_;
    // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and
    // shortens its path over up to 15.
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 3;
    params.separationWeight = 2.0f;
    // Detour returns -1 when all maxAgents_ slots are taken, which leaves the agent off the mesh.
    agent.crowdIndex_ = crowd_->addAgent(&onMesh.x, &params);
    // This is the object's own position, not the mesh point, so that update() does not take the
    // gap between them for a move by hand.
    agent.lastPlaced_ = agent.transform().position();
}

void NavigationSystem::frameBegin(double dt) {
    update(float(dt));
}

// Moves by hand are taken up before the crowd steps, or the step would pull the object back to its
// old place. Afterwards position, heading and arrival are handled in that order, as the arrival
// test reads the new position.
void NavigationSystem::update(float dt) {
    if (!crowd_ || dt <= 0.0f) return;
    // An object put somewhere by hand while its agent is on continues from there.
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0 || glm::length(a->transform().position() - a->lastPlaced_) <= 1e-3f) continue;
        // Remembered before placing, which drops the crowd's target; the destination first asked
        // for is then planned again from the new place.
        bool walking = a->hasPath_;
        place(*a);
        if (walking) a->setDestination(a->destination_);
    }
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ca = crowd_->getAgent(a->crowdIndex_);
        if (!ca || !ca->active) continue;
        glm::vec3 position(ca->npos[0], ca->npos[1] + a->baseOffset_, ca->npos[2]);
        a->velocity_ = glm::vec3(ca->vel[0], ca->vel[1], ca->vel[2]);
        Transform& t = a->transform();
        t.setPosition(position);
        // Read back from the transform instead of taken from position, so that any rounding in
        // storing it does not look like a move next frame.
        a->lastPlaced_ = t.position();
        glm::vec2 flat(a->velocity_.x, a->velocity_.z);
        // Below this speed the direction of travel means little, so the heading is kept.
        if (glm::length(flat) > 0.05f && a->angularSpeed_ > 0.0f) {
            float current = t.eulerAngles().y;
            // Heading 0 faces +z and 90 faces +x, hence x as the first argument.
            float wanted = glm::degrees(portable::atan2(flat.x, flat.y));
            // The shorter way round: from 350 to 10 degrees the difference of -340 becomes 20. At
            // 120 degrees a second and a dt of 0.1 the clamp lets 12 of them through.
            float turn = std::remainder(wanted - current, 360.0f);
            float most = a->angularSpeed_ * dt;
            t.setRotation(Transform::fromEuler({0.0f, current + std::clamp(turn, -most, most), 0.0f}));
        }
        // The floor of 0.05 lets an agent with a stopping distance of 0 arrive, as it would hardly
        // ever hit the point exactly.
        if (a->hasPath_ && a->remainingDistance() <= std::max(a->stoppingDistance_, 0.05f)) {
            crowd_->resetMoveTarget(a->crowdIndex_);
            a->hasPath_ = false;
        }
    }
}

} // namespace engine
