#pragma once

#include <optional>
#include <string>

namespace app {

// Bakes a scene's navigation meshes, the file the game reads beside the scene (docs/
// creature-and-mechanisms.md): the scene is loaded at each chapter's start (the stored "chapter"
// from 0 to 6, the chapter deciding which parts of the level are there) and a tile built of the
// walkable geometry, as the navigation system gathers it, wherever a chapter's agent will ask for
// its mesh: once the scene has loaded for an agent awake then, once the chapter's start has
// settled for one waiting to be woken. Layouts the same in several chapters are baked once.
struct NavMeshBake {
    std::string file;   // the baked file's bytes
    std::string report; // a line a mesh: the chapters it serves, its key and its size
};

// The bake, or why the scene could not be baked.
std::optional<std::string> bakeNavMeshes(const std::string& scene, NavMeshBake& bake);

} // namespace app
