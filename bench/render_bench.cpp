#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Context.h"
#include "platform/scene/Scene.h"
#include "platform/settings/Settings.h"

namespace {

// A greybox-sized crowd: 1,000 mixed built-in meshes on a 10 x 10 x 10 grid in front of the main
// camera, each with its own colour, drawn at 1280 x 720 with the offscreen driver.
void BM_FrameOf1000Meshes(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::DisplayOptions options;
    options.vsync = false;
    std::string error;
    auto display = engine::Display::open(options, &error);
    if (!display) {
        state.SkipWithError(("no offscreen GL context: " + error).c_str());
        return;
    }
    engine::Log log;
    engine::Settings settings{log};
    engine::Context context{log, settings};
    engine::Scene scene(context, "Bench");
    scene.finishLoad();
    engine::Object& eye = scene.createObject("Eye");
    eye.setTag("MainCamera");
    eye.addComponent<engine::Camera>();
    eye.transform().setPosition({0, 0, -12});
    scene.createObject("Sun").addComponent<engine::Light>().transform().setEulerAngles({50, 30, 0});
    const char* meshes[] = {"cube", "sphere", "cylinder", "capsule"};
    for (int i = 0; i < 1000; ++i) {
        engine::Object& o = scene.createObject("Mesh" + std::to_string(i));
        o.transform().setPosition({(i % 10) * 1.6f - 7.2f, (i / 10 % 10) * 1.0f - 4.5f, (i / 100) * 1.6f});
        o.transform().setLocalScale(glm::vec3(0.6f));
        auto& renderer = o.addComponent<engine::MeshRenderer>();
        renderer.setMesh(meshes[i % 4]);
        renderer.material().colour = {0.3f + (i % 7) * 0.1f, 0.5f, 0.8f - (i % 5) * 0.1f, 1.0f};
    }
    for (auto _ : state) {
        scene.frame(1.0 / 60.0, true);
        display->swap();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameOf1000Meshes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
