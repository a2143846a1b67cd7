// bake-navmesh FOLDER [SCENE...]: writes FOLDER/SCENE.navmesh, the navigation meshes the game reads
// beside the scene instead of building them at each load (MC_maps unless scenes are named).
// scripts/bake-navmesh bakes the shipped scenes into assets/scenes/.
#include "app/NavMeshBaker.h"
#include "platform/core/FileWriter.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]).starts_with("-")) {
        std::fprintf(stderr, "usage: bake-navmesh FOLDER [SCENE...]\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<std::string> scenes(argv + 2, argv + argc);
    if (scenes.empty()) scenes.push_back("MC_maps");
    for (const std::string& scene : scenes) {
        app::NavMeshBake bake;
        if (auto problem = app::bakeNavMeshes(scene, bake)) {
            std::fprintf(stderr, "bake-navmesh: %s\n", problem->c_str());
            return 1;
        }
        const std::string path = folder + "/" + scene + ".navmesh";
        if (auto problem = engine::writeWholeFile(path, bake.file)) {
            std::fprintf(stderr, "bake-navmesh: %s\n", problem->c_str());
            return 1;
        }
        std::printf("%s: %zu bytes\n%s", path.c_str(), bake.file.size(), bake.report.c_str());
    }
    return 0;
}
