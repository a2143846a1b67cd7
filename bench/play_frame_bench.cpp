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

// The creature chapters while the creature walks: chapter 4's sets off at frame 720 (its first steps
// start sounds, paths and cross-fades); the frames from 730 to 1430 are its walk toward the player
// standing still, until just before it catches them. Chapters 5 and 6 over the same frames.
void BM_HuntFrames(benchmark::State& state) {
    constexpr int kFrom = 730, kTo = 1430;
    app::HeadlessLevel level(static_cast<int>(state.range(0)));
    if (level.load("MC_maps")) {
        state.SkipWithError("the play level did not load");
        return;
    }
    level.frames(kFrom);
    long counted = 0, frames = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        level.frames(kTo - kFrom);
        counted += allocations.load() - before;
        frames += kTo - kFrom;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(counted) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_HuntFrames)->DenseRange(4, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
