/*
 * Times the UI system's layout pass and its pointer routing on a synthetic menu whose size comes
 * from the benchmark argument, the number of panels. Each benchmark builds its own scene before
 * the timed loop, then drives the UI system directly without running scene frames. Layout is timed
 * both when forced and when nothing has changed.
 */
#include <memory>

#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {

// A menu-sized canvas: panels of buttons, each with an image, laid out in a grid.
struct Menu {
    // Construction follows this order, each service being handed to the next, and destruction
    // reverses it, so the scene goes before the context it was built on.
    engine::Log log;
    engine::Settings settings{log};
    engine::Context context{log, settings};
    std::unique_ptr<engine::Scene> scene;

    explicit Menu(int panels) {
        scene = std::make_unique<engine::Scene>(context, "Bench");
        engine::Object& canvas = scene->createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        for (int p = 0; p < panels; ++p) {
            engine::Object& panel = scene->createObject("Panel", &canvas);
            auto& pr = panel.addComponent<engine::RectTransform>();
            pr.setAnchorMin({0, 0});
            pr.setAnchorMax({1, 1});
            pr.setSizeDelta({0, 0});
            for (int b = 0; b < 20; ++b) {
                engine::Object& button = scene->createObject("Button", &panel);
                auto& r = button.addComponent<engine::RectTransform>();
                r.setSizeDelta({80, 40});
                // Five columns 100 apart and four rows 60 apart, centred on zero: button 7 is
                // column 2, row 1, giving (0, -30). Every panel repeats the same positions, so
                // more panels stack up rather than spread out.
                r.setAnchoredPosition(
                    {static_cast<float>((b % 5) * 100 - 200), static_cast<float>((b / 5) * 60 - 90)});
                button.addComponent<engine::Image>();
                button.addComponent<engine::Button>();
            }
        }
        scene->finishLoad();
    }
    engine::UiSystem& ui() { return *scene->system<engine::UiSystem>(); }
};

void BM_Layout(benchmark::State& state) {
    Menu menu(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Marked again in each iteration, otherwise later passes would measure the settled case.
        menu.scene->markLayoutDirty();
        menu.ui().layout();
    }
    // Counts buttons, 20 a panel: 10 panels make 200 items an iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 20);
}
BENCHMARK(BM_Layout)->Arg(1)->Arg(10)->Arg(50);

// A screen where nothing changed: what a settled menu costs each frame.
void BM_LayoutSettled(benchmark::State& state) {
    Menu menu(static_cast<int>(state.range(0)));
    // The first pass does the initial work outside the timed loop.
    menu.ui().layout();
    for (auto _ : state)
        menu.ui().layout();
}
BENCHMARK(BM_LayoutSettled)->Arg(50);

void BM_TapRouting(benchmark::State& state) {
    Menu menu(static_cast<int>(state.range(0)));
    menu.ui().layout();
    for (auto _ : state) {
        // Down and Up share pointer 0 and one point, so each iteration is a whole tap and leaves
        // no press open for the next.
        menu.ui().routePointer({0, engine::PointerEventType::Down, {960, 540}});
        benchmark::DoNotOptimize(menu.ui().routePointer({0, engine::PointerEventType::Up, {960, 540}}));
    }
}
BENCHMARK(BM_TapRouting)->Arg(1)->Arg(10)->Arg(50);

} // namespace
