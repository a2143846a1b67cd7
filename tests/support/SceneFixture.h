#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Context.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"

namespace testsupport {

// A scene to test in: a captured log, stored settings in memory, a fixed 1/60 s frame and
// the physics step of the game. Build the scene in code (makeScene) or from JSON text (load).
class SceneFixture : public ::testing::Test {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    SceneFixture();
    ~SceneFixture() override;

    engine::Scene& makeScene(const std::string& name = "Test");
    // Loads scene JSON; a scene with errors fails the test and names them.
    engine::Scene& load(const std::string& json, const std::string& name = "Test");
    // A shipped scene (assets/scenes, by name) as the game reads it, its included files in place.
    static nlohmann::json shippedSceneJson(const std::string& name);
    engine::Scene& loadShipped(const std::string& name) { return load(shippedSceneJson(name).dump(), name); }
    // Loads and expects errors; returns them joined by new lines.
    std::string loadErrors(const std::string& json);

    // With an ad service in the context, each frame ticks it first, as the runner does.
    void step(int frames = 1, double dt = kFrame);
    // Steps whole frames until at least this much scene time has passed.
    void stepSeconds(double seconds, double dt = kFrame);

    engine::Object& object(const std::string& path);
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }

    engine::Log log;
    engine::Settings settings{log};
    engine::Context context{log, settings};
    engine::SceneManager* manager = nullptr;
    engine::Scene* scene = nullptr;

private:
    std::unique_ptr<engine::Scene> owned_;
};

} // namespace testsupport
