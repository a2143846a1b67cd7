/*
 * Times navigation on a generated level and on the play level's chapters. levelBoxes feeds the
 * generated half: levelGeometry turns its boxes into triangles for the build and path benchmarks,
 * and the agent benchmark makes colliders of the same boxes. The two path benchmarks ask for the
 * same routes, once through the engine and once through Detour directly. ChapterFourGeometry
 * gathers one chapter's triangles and settings, from which the last two benchmarks get a mesh by
 * building it or by finding its baked tile.
 */
#include "app/HeadlessLevel.h"
#include "platform/core/AssetFiles.h"
#include "platform/core/Log.h"
#include "platform/navigation/BakedNavMeshes.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshSource.h"
#include "platform/scene/Context.h"
#include "platform/scene/Scene.h"
#include "platform/settings/Settings.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <random>

using namespace engine;

namespace {

// A 100 x 100 level: the floor and 60 walls and blocks, as triangles.
struct Geometry {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;

    void box(glm::vec3 c, glm::vec3 h) { MeshSource::box(vertices, indices, c, h); }
};

// Pairs of centre and half size. The floor's top lies at y = 0 and the blocks stand on it, from 0
// to 2. A block's centre is at most 45 out and its half size at most 4, so it ends by 49, inside
// the floor's edge at 50. The fixed seed gives each call the same boxes, which keeps the
// benchmarks comparable.
std::vector<std::pair<glm::vec3, glm::vec3>> levelBoxes() {
    std::vector<std::pair<glm::vec3, glm::vec3>> boxes{{{0, -0.5f, 0}, {50, 0.5f, 50}}};
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> place(-45.0f, 45.0f);
    std::uniform_real_distribution<float> extent(0.5f, 4.0f);
    for (int i = 0; i < 60; ++i)
        boxes.push_back({{place(rng), 1.0f, place(rng)}, {extent(rng), 1.0f, extent(rng) * 0.3f}});
    return boxes;
}

Geometry levelGeometry() {
    Geometry g;
    for (auto& [c, h] : levelBoxes())
        g.box(c, h);
    return g;
}

void BM_NavMeshBuild_100x100(benchmark::State& state) {
    Geometry g = levelGeometry();
    NavMeshSettings settings;
    for (auto _ : state) {
        std::string error;
        auto mesh = NavMesh::build(g.vertices, g.indices, settings, error);
        if (!mesh) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(mesh);
    }
    // The goal is only printed beside the result; nothing here compares the time with it.
    state.SetLabel("goal: under 150 ms");
}
BENCHMARK(BM_NavMeshBuild_100x100)->Unit(benchmark::kMillisecond);

void BM_PathQuery_Engine(benchmark::State& state) {
    Geometry g = levelGeometry();
    std::string error;
    auto mesh = NavMesh::build(g.vertices, g.indices, NavMeshSettings{}, error);
    bool flip = false;
    for (auto _ : state) {
        // Alternates between the level's two diagonals, so no query repeats the one just before
        // it.
        flip = !flip;
        NavPath path =
            flip ? mesh->findPath({-40, 0, -40}, {40, 0, 40}) : mesh->findPath({40, 0, -40}, {-40, 0, 40});
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_PathQuery_Engine);

// The baseline for the engine's query, in Detour's own steps: snap both ends to their nearest
// polygons, find the chain of polygons between them, then pull it straight into corner points.
void BM_PathQuery_BareDetour(benchmark::State& state) {
    Geometry g = levelGeometry();
    std::string error;
    auto mesh = NavMesh::build(g.vertices, g.indices, NavMeshSettings{}, error);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // The query keeps a pointer to the mesh's Detour data, so the mesh must outlive it. 2048
    // limits the nodes a search may use.
    query->init(&mesh->detour(), 2048);
    dtQueryFilter filter;
    // Half sizes of the search box around each end: 2 to the sides, 4 up and down.
    const float extents[3] = {2, 4, 2};
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        float a[3] = {flip ? -40.0f : 40.0f, 0, -40}, b[3] = {flip ? 40.0f : -40.0f, 0, 40};
        dtPolyRef start = 0, end = 0;
        float s[3], e[3];
        query->findNearestPoly(a, extents, &filter, &start, s);
        query->findNearestPoly(b, extents, &filter, &end, e);
        dtPolyRef polys[512];
        int count = 0;
        query->findPath(start, end, s, e, &filter, polys, &count, 512);
        // Three floats for each corner, up to the 512 corners allowed in the call below.
        float straight[512 * 3];
        int points = 0;
        query->findStraightPath(s, e, polys, count, straight, nullptr, nullptr, &points, 512);
        benchmark::DoNotOptimize(points);
    }
    // Detour's allocator made the query, so Detour's own function must free it, not delete.
    dtFreeNavMeshQuery(query);
}
BENCHMARK(BM_PathQuery_BareDetour);

void BM_AgentUpdate_TenAgents(benchmark::State& state) {
    Log log;
    Settings settings{log};
    Context context(log, settings);
    Scene scene(context, "Bench");
    scene.finishLoad();
    for (auto& [c, h] : levelBoxes()) {
        Object& o = scene.createObject("Box");
        o.transform().setPosition(c);
        // The pairs hold half sizes, hence the doubling: the floor's {50, 0.5, 50} becomes 100 x 1
        // x 100.
        o.addComponent<BoxCollider>().setSize(h * 2.0f);
    }
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 10; ++i) {
        Object& o = scene.createObject("Creature");
        o.transform().setPosition({i * 8.0f - 40.0f, 0, -45.0f});
        agents.push_back(&o.addComponent<NavMeshAgent>());
    }
    NavigationSystem& nav = *scene.system<NavigationSystem>();
    int frame = 0;
    for (auto _ : state) {
        // New goals every 300 frames, 5 s of simulated time. At frame 0 agent 0 goes from x = -40
        // to 40 and agent 9 from 32 to -32, so their routes cross; from frame 300 on, only the
        // goal's z changes, between -45 and 45.
        if (frame++ % 300 == 0)
            for (std::size_t i = 0; i < agents.size(); ++i)
                agents[i]->setDestination({40.0f - float(i) * 8.0f, 0, (frame / 300) % 2 ? -45.0f : 45.0f});
        // Updates the navigation system alone, not the whole scene, to keep the other systems out
        // of the time.
        nav.update(1.0f / 60.0f);
    }
}
BENCHMARK(BM_AgentUpdate_TenAgents);

// A chapter of the play level from its load to its first frame done, in process (the program's own
// start, its libraries and the settings file, not counted); the creature chapters' meshes baked.
void BM_ChapterStart(benchmark::State& state) {
    for (auto _ : state) {
        app::HeadlessLevel level(int(state.range(0)));
        // A result that tests true means the load failed.
        if (level.load("MC_maps")) {
            state.SkipWithError("the play level did not load");
            return;
        }
        level.frames(1);
    }
}
BENCHMARK(BM_ChapterStart)->Arg(0)->Arg(4)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);

// Chapter 4's mesh from its geometry: built, as every load did, or read from the baked file,
// checked and handed to Detour.
struct ChapterFourGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    NavMeshSettings settings;
    ChapterFourGeometry() {
        app::HeadlessLevel level(4);
        // After a failed load the arrays stay empty and the settings keep their defaults.
        if (level.load("MC_maps")) return;
        const NavigationSystem& nav = *NavigationSystem::of(level.scene());
        nav.gatherGeometry(vertices, indices);
        settings = nav.settings();
    }
};

void BM_ChapterFourMesh_Built(benchmark::State& state) {
    // Gathered before the loop, so loading the chapter is not timed.
    const ChapterFourGeometry g;
    for (auto _ : state) {
        std::string error;
        auto mesh = NavMesh::build(g.vertices, g.indices, g.settings, error);
        if (!mesh) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(mesh);
    }
}
BENCHMARK(BM_ChapterFourMesh_Built)->Unit(benchmark::kMillisecond);

void BM_ChapterFourMesh_Baked(benchmark::State& state) {
    const ChapterFourGeometry g;
    for (auto _ : state) {
        std::string file, why;
        // Read again on each pass, so the file's reading counts towards the time, as does
        // computing the key below.
        AssetFiles::read("scenes/MC_maps.navmesh", file);
        NavTile tile;
        // The key comes from the geometry and the settings together, so the lookup asks for a tile
        // that matches both.
        if (BakedNavMeshes::find(file, NavMesh::contentKey(g.vertices, g.indices, g.settings), tile, why) !=
            BakedNavMeshes::Found::Tile) {
            state.SkipWithError("no baked mesh for chapter 4");
            return;
        }
        auto mesh = NavMesh::fromTile(tile, g.settings, why);
        benchmark::DoNotOptimize(mesh);
    }
}
BENCHMARK(BM_ChapterFourMesh_Baked)->Unit(benchmark::kMillisecond);

} // namespace
