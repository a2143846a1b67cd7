#include <benchmark/benchmark.h>

#include <cstdlib>

#include <algorithm>
#include <memory>
#include <sys/resource.h>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Context.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"

#include "PlayLevel.h"

namespace {

// CPU time of the whole process, every rasteriser thread included: on a shared machine the wall
// clock says how busy the neighbours are, this says what a frame costs.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The end of a frame: the swap, then a wait until the frame is drawn. The offscreen driver's swap
// presents nothing, so without the wait the rasteriser keeps the frame queued, and a frame that
// never switches targets may never be drawn at all (that once measured 540 frames a second).
void endFrame(engine::Display& display) {
    display.swap();
    display.renderer().finish();
}

// The rasteriser's thread count as set for the run (LP_NUM_THREADS), or -1 when left to it.
double rasteriserThreads() {
    const char* threads = std::getenv("LP_NUM_THREADS");
    return threads != nullptr ? std::atof(threads) : -1.0;
}

// Wall-clock frame time (the benchmark's own figure, in real time), the CPU time of every thread
// per frame, frames a second and the rasteriser's thread count.
void reportFrames(benchmark::State& state, double cpuBefore) {
    const double frames = double(std::max<long>(state.iterations(), 1));
    state.counters["all_threads_cpu_ms"] = (processCpuSeconds() - cpuBefore) * 1000.0 / frames;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["lp_threads"] = rasteriserThreads();
}

// A greybox-sized crowd: 1,000 mixed built-in meshes on a 10 x 10 x 10 grid in front of the main
// camera, each with its own colour, drawn at 1280 x 720 with the offscreen driver.
void BM_FrameOf1000Meshes(benchmark::State& state) {
    auto display = openOffscreen(state);
    if (!display) return;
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
    // The rasteriser compiles its shader variants on first use; those frames are not the frame.
    for (int i = 0; i < 60; ++i) {
        scene.frame(1.0 / 60.0, true);
        endFrame(*display);
    }
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        scene.frame(1.0 / 60.0, true);
        endFrame(*display);
    }
    reportFrames(state, cpuBefore);
}
BENCHMARK(BM_FrameOf1000Meshes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shipped play level as the player sees it at the start of the chapter given (0 to 6; 2 starts
// in the storeroom on floor -1, lit by its lamp), at 1280 x 720 or 1920 x 1080 (the second
// argument, the height), with everything on: surface textures, per-pixel lamps, the sun's shadow
// map and the sky dome.
void BM_PlayLevelFrame(benchmark::State& state) {
    const int height = static_cast<int>(state.range(1));
    auto display = openOffscreen(state, {height * 16 / 9, height});
    if (!display) return;
    PlayLevel level;
    if (!level.load(static_cast<int>(state.range(0)), display->size())) {
        state.SkipWithError("the play level did not load");
        return;
    }
    for (int i = 0; i < 300; ++i) {
        level.frame();
        endFrame(*display);
    }
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        level.frame();
        endFrame(*display);
    }
    reportFrames(state, cpuBefore);
}
BENCHMARK(BM_PlayLevelFrame)
    ->ArgNames({"chapter", "height"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {720, 1080}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
