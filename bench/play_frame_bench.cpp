// A frame of the shipped play level, headless: its time, and how many heap allocations it makes once
// the level has settled (the goal is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/HeadlessLevel.h"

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

} // namespace
