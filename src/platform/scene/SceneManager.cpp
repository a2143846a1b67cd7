#include "platform/scene/SceneManager.h"

#include "platform/scene/SceneLoader.h"
#include "platform/settings/Settings.h"

namespace engine {

bool SceneManager::loadNow(const std::string& nameOrPath, LoadIssues& issues) {
    const std::string& path = nameOrPath;
    issues.file = SceneLoader::shownName(path);
    // The new scene is read and its objects and systems are made first, while the old one still
    // stands, so a scene that fails to load leaves the old one playing. Only then does the old
    // scene leave, and only after that does the new one finish loading (its systems' load steps,
    // its components' creation steps), so nothing of the old scene is seen by the new one's
    // components.
    auto next = SceneLoader::prepareFile(context_, path, issues);
    if (!next) return false;
    scene_.reset();
    scene_ = std::move(next);
    scene_->finishLoad();
    ++loads_;
    if (changed_) changed_(*scene_);
    return true;
}

void SceneManager::requestLoad(const std::string& sceneName) {
    pending_ = sceneName;
}

void SceneManager::frame(double dt, bool draw) {
    if (scene_) scene_->frame(dt, draw);
    context_.settings().flush();
    if (!pending_) return;
    std::string name = std::move(*pending_);
    pending_.reset();
    if (!SceneLoader::validSceneName(name)) {
        context_.log().error("Scene \"" + name + "\" is not a scene name");
        return;
    }
    LoadIssues issues;
    if (!loadNow(name, issues))
        for (auto& e : issues.errors)
            context_.log().error(e);
}

} // namespace engine
