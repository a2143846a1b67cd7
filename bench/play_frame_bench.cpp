// A frame of the shipped play level, headless: its time, and how many heap allocations it makes once
// the level has settled (the goal is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/input/Input.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"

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
    engine::Log log;
    engine::Settings settings{log};
    settings.setInt("chapter", static_cast<int>(state.range(0)));
    engine::Context context{log, settings};
    context.set(std::make_unique<engine::Input>());
    auto* scenes = context.set(std::make_unique<engine::SceneManager>(context));
    engine::LoadIssues issues;
    if (!scenes->loadNow("MC_maps", issues)) {
        state.SkipWithError("the play level did not load");
        return;
    }
    auto* input = context.get<engine::Input>();
    for (int i = 0; i < 600; ++i) {
        input->beginFrame();
        scenes->frame(1.0 / 60, false);
    }
    long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        input->beginFrame();
        scenes->frame(1.0 / 60, false);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_PlayLevelFrame)->DenseRange(0, 6);

} // namespace
