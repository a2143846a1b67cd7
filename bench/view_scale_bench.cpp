// Auto's resolution holding the frame rate where the rasteriser cannot: the play level's storeroom
// (chapter 2, lit by its lamp) in a window kept to 60 frames a second by its cap, drawn by the
// offscreen driver on as few rasteriser threads as LP_NUM_THREADS gives (one stands in for a phone
// far slower than its screen). The first argument 0 draws the view at 100 %, 1 lets Auto pick its
// size, as the game does with the Resolution setting on Auto; the second is the window's width
// (its height nine sixteenths of it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/render/Display.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/ViewScaleController.h"

#include "PlayLevel.h"

namespace {

void BM_ResolutionHoldsTheRate(benchmark::State& state) {
    const bool automatic = state.range(0) != 0;
    const int width = static_cast<int>(state.range(1));
    auto display = openOffscreen(state, {width, width * 9 / 16}, 60);
    if (!display) return;
    PlayLevel level;
    if (!level.load(2, display->size())) {
        state.SkipWithError("the play level did not load");
        return;
    }
    engine::ViewScaleController autoScale;
    long late = 0;
    // One frame as a window on the clock draws it; the offscreen driver's swap presents nothing, so
    // the frame is waited for first and its time is what the rasteriser took.
    const auto frame = [&] {
        level.frame();
        display->renderer().finish();
        display->swap();
        if (display->lastFrameSeconds() > display->frameBudget() * engine::ViewScaleController::kLate) ++late;
        if (!automatic) return;
        autoScale.frame(display->lastFrameSeconds(), display->frameBudget());
        display->setViewScale(autoScale.scale());
    };
    // The level settles and the shaders are compiled; Auto finds its size.
    for (int i = 0; i < (automatic ? 200 : 30); ++i)
        frame();
    late = 0;
    for (auto _ : state)
        frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["late_share"] =
        double(late) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["view_scale"] = display->viewScale();
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.counters["lp_threads"] = threads != nullptr ? std::atof(threads) : -1.0;
}
BENCHMARK(BM_ResolutionHoldsTheRate)
    ->ArgsProduct({{0, 1}, {1280, 1920}})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
