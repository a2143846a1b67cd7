#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/scene/LoadIssues.h"

namespace engine {

class Scene;

// A per-scene service: the physics world, the navigation mesh, the renderer, the user
// interface. Each service registers a factory once under its name; every scene gets one of
// each, made in the order kSystemOrder in Scene.h lists them, and the frame calls their hooks
// at the moments written there.
class SceneSystem {
public:
    explicit SceneSystem(Scene& scene) : scene_(scene) {}
    virtual ~SceneSystem() = default;
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    Scene& scene() const { return scene_; }

    // The scene file's top-level block this system reads, if any ("physics", "render", ...).
    virtual std::string_view settingsKey() const { return {}; }
    virtual void readSettings(const nlohmann::json&, LoadIssues&) {}

    // A scene that built without errors, before its components' creation steps run.
    virtual void onSceneBuilt() {}
    virtual void onSceneLoaded() {}
    virtual void frameBegin(double /*dt*/) {}
    virtual void fixedStep(double /*dt*/) {}
    virtual void afterLateUpdate() {}
    virtual void draw() {}
    virtual void endFrame() {}

    using Factory = std::function<std::unique_ptr<SceneSystem>(Scene&)>;
    // The name must be one of kSystemOrder's.
    static void registerFactory(std::string name, Factory factory);
    struct Registration {
        std::string name;
        std::size_t order;
        Factory factory;
    };
    static const std::vector<Registration>& factories();

private:
    Scene& scene_;
};

} // namespace engine
