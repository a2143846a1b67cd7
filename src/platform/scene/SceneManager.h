#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Context.h"
#include "platform/scene/Scene.h"

namespace engine {

// Runs the current scene frame by frame and swaps scenes. A load asked for during a frame
// replaces the scene at the end of that frame; only the stored settings survive it. It lives in
// the Context, so game code reaches it with SceneManager::of(scene()).
class SceneManager {
public:
    explicit SceneManager(Context& context) : context_(context) {}

    static SceneManager* of(const Scene& scene) { return scene.context().get<SceneManager>(); }

    // Loads by name ("MainScene", "MC_maps") or by file path; false (with issues) on a bad file.
    bool loadNow(const std::string& nameOrPath, LoadIssues& issues);
    // Game code: switch scenes at the end of this frame. A bad scene is logged and the game stays.
    void requestLoad(const std::string& sceneName);
    bool loadPending() const { return pending_.has_value(); }
    // Game code: end the program after this frame (the menu's Quit). The runner asks after each frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Called after each switch with the new scene, e.g. for the runner's state and the window.
    void onSceneChanged(std::function<void(Scene&)> fn) { changed_ = std::move(fn); }

    void frame(double dt, bool draw);
    Scene* current() const { return scene_.get(); }
    // How many scenes have been loaded so far; the current one is the loads()-th.
    long loads() const { return loads_; }

private:
    Context& context_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pending_;
    std::function<void(Scene&)> changed_;
    long loads_ = 0;
    bool quitRequested_ = false;
};

} // namespace engine
