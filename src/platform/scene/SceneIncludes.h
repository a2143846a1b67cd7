#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/AssetFiles.h"
#include "platform/scene/LoadIssues.h"

namespace engine {

// A large level is written as several files: an entry {"include": "MC_maps/Chapter5.json"} in a
// list of objects or children stands for the objects of that file, and the file's prefabs join the
// scene's. The included file holds "objects" (a list, which may itself include) and "prefabs"
// only. Names are relative to the including scene's folder, in the scenes folder's own tree:
// letters, digits, '_' and '-' between slashes, ending in ".json", so no include can reach outside
// it. Each file is included once per scene, and includes nest up to kMaxDepth files deep.
class SceneIncludes {
public:
    static constexpr int kMaxDepth = 8;
    static constexpr int kMaxFiles = 256;

    // Puts every included file in place in `doc`, reading each by its name with `read` (from the
    // scenes folder of the assets, or beside a scene file on disk). Problems (a file that is
    // missing or malformed, a bad name, a loop, a prefab defined twice) go to `issues`, each
    // naming the include.
    static void expand(nlohmann::json& doc, const FileReader& read, LoadIssues& issues);

    static bool validName(std::string_view name);
};

} // namespace engine
