#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/scene/LoadIssues.h"
#include "platform/scene/Scene.h"

namespace engine {

// Builds a scene from its JSON file (the format is written down in docs/scene-format.md). It
// checks everything first: an unknown class, field, operation or asset, a value of the wrong
// kind, a dangling path or malformed JSON is an error naming the file, the object path and the
// field. A scene with any error is not played: the loader returns nothing, and no component of
// it has run a single step.
class SceneLoader {
public:
    // Limits far above any real level, so that a damaged or hostile file is refused before it can
    // take the game's memory or stack: objects once prefabs are expanded, levels of objects inside
    // one another, and prefabs inside one another.
    static constexpr long long kMaxObjects = 100000;
    static constexpr int kMaxObjectDepth = 200;
    static constexpr int kMaxPrefabNesting = 16;

    // A scene by its name ("MC_maps", read from the game's assets: scenes/MC_maps.json) or by the
    // path of a file on disk (anything that is not a scene name).
    static std::unique_ptr<Scene> loadFile(Context& context, const std::string& nameOrPath,
                                           LoadIssues& issues);
    static std::unique_ptr<Scene> loadText(Context& context, std::string_view text,
                                           const std::string& sceneName, LoadIssues& issues);
    static std::unique_ptr<Scene> loadJson(Context& context, const nlohmann::json& doc,
                                           const std::string& sceneName, LoadIssues& issues);

    // The same, but the creation and enable steps have not run yet: the caller runs them with
    // Scene::finishLoad once the scene it replaces is gone.
    static std::unique_ptr<Scene> prepareFile(Context& context, const std::string& nameOrPath,
                                              LoadIssues& issues);

    // The scene file's JSON with its included files in place (see SceneIncludes), as the loader
    // builds it; false with the problems in `issues` when it cannot be read.
    static bool readSceneJson(const std::string& nameOrPath, nlohmann::json& doc, LoadIssues& issues);

    // "MainScene" is the assets' scenes/MainScene.json. Names are letters, digits, '_' and '-'
    // only, so a scene name from content cannot point outside the scenes folder.
    static bool validSceneName(std::string_view name);
    static std::string assetForName(std::string_view sceneName);
    // How a scene is named in messages: its file in the assets, or the path given.
    static std::string shownName(const std::string& nameOrPath);
    static bool exists(std::string_view sceneName);
};

} // namespace engine
