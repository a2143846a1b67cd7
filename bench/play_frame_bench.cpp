// A frame of the shipped play level, headless: its time, and how many heap allocations it makes once
// the level has settled (the goal is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "app/HeadlessLevel.h"
#include "platform/scene/Scene.h"
#include "tasks/TaskAction.h"

namespace {
std::atomic<long> allocations{0};
}

// Counting replacements of the global allocation functions; they pair malloc and free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

void BM_PlayLevelFrame(benchmark::State& state) {
    app::HeadlessLevel level(static_cast<int>(state.range(0)));
    if (level.load("MC_maps")) {
        state.SkipWithError("the play level did not load");
        return;
    }
    level.frames(600);
    long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        level.frames(1);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_PlayLevelFrame)->DenseRange(0, 6);

// The creature chapters while the creature walks toward the player standing still, after it set
// off and before it catches them: chapter 4's sets off at frame 720 by itself; chapter 5's and 6's
// are woken at frame 600 (the gate's pad, the strip off the car) and set off 7 and 9 s later.
struct Hunt {
    int chapter;
    const char* wake; // the pad whose sensor wakes the creature, or nothing
    const char* creature;
    int from, to;
};
constexpr Hunt kHunts[] = {
    {4, nullptr, "/Chapters/Chapter4/Hunt/Brumvel", 730, 1430},
    {5, "/Chapters/Chapter5/Pit/GatePad/Sensor", "/Chapters/Chapter5/Pit/Brumvel", 1040, 1400},
    {6, "/Chapters/Chapter6/Depths/WakeZone", "/Chapters/Chapter6/Depths/Brumvel", 1160, 1500}};

void BM_HuntFrames(benchmark::State& state) {
    const Hunt& hunt = kHunts[state.range(0)];
    app::HeadlessLevel level(hunt.chapter);
    if (level.load("MC_maps")) {
        state.SkipWithError("the play level did not load");
        return;
    }
    level.frames(600);
    if (hunt.wake) {
        engine::Object* pad = level.scene().find(hunt.wake);
        TaskAction* action = pad ? pad->getComponent<TaskAction>() : nullptr;
        if (!action) {
            state.SkipWithError("the creature's wake pad is not in the scene");
            return;
        }
        action->CallOnComplete();
    }
    level.frames(hunt.from - 600);
    const engine::Object* creature = level.scene().find(hunt.creature);
    if (!creature) {
        state.SkipWithError("the creature is not in the scene");
        return;
    }
    const glm::vec3 start = creature->transform().position();
    long counted = 0, frames = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        level.frames(hunt.to - hunt.from);
        counted += allocations.load() - before;
        frames += hunt.to - hunt.from;
    }
    state.SetLabel("chapter " + std::to_string(hunt.chapter));
    // How far it came over the frames measured: a creature that stood still measured no walk.
    state.counters["walked"] = glm::length(creature->transform().position() - start);
    state.counters["allocations_per_frame"] =
        static_cast<double>(counted) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_HuntFrames)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
