// The frame's own costs: component dispatch against a plain loop of virtual calls, active tweens,
// pending delayed calls, loading a large scene, and saving a large settings store.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/settings/Settings.h"

// Outside the unnamed namespace, so that, as in a game whose behaviours live in other files, the
// compiler cannot prove which class a call reaches and turn the plain loop's virtual call into a
// bare addition.
struct Ticker : engine::Component {
    GRIP_COMPONENT(Ticker)
    int ticks = 0;
    void Tick() { ++ticks; }
    void onUpdate() override { ++ticks; }
    // The same work through a plain virtual call, for the baseline loop; a call, as the frame's is.
    [[gnu::noinline]] virtual void plainUpdate() { ++ticks; }
};

namespace {

struct World {
    engine::Log log;
    engine::Settings settings{log};
    engine::Context context{log, settings};
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>(context, "Bench");
    World() { scene->finishLoad(); }
};

// The frame runs every step for every component; per-frame dispatch is most of it.
void BM_FrameOf10000Components(benchmark::State& state) {
    World w;
    for (int i = 0; i < 10000; ++i)
        w.scene->createObject("o").addComponent<Ticker>();
    w.scene->frame(1.0 / 60, false);
    for (auto _ : state)
        w.scene->frame(1.0 / 60, false);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameOf10000Components);

// What a frame costs with nothing in it: the scene's systems (physics step, UI, audio, ...).
void BM_EmptyFrame(benchmark::State& state) {
    World w;
    w.scene->frame(1.0 / 60, false);
    for (auto _ : state)
        w.scene->frame(1.0 / 60, false);
}
BENCHMARK(BM_EmptyFrame);

// The baseline: the same 10,000 components in the same memory, one plain virtual call each,
// skipping those that are switched off as a game's own loop would.
void BM_PlainVirtualLoopOf10000(benchmark::State& state) {
    World w;
    std::vector<Ticker*> objects;
    for (int i = 0; i < 10000; ++i)
        objects.push_back(&w.scene->createObject("o").addComponent<Ticker>());
    for (auto _ : state)
        for (Ticker* o : objects)
            if (o->isActiveAndEnabled()) o->plainUpdate();
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PlainVirtualLoopOf10000);

void BM_TenThousandActiveTweens(benchmark::State& state) {
    World w;
    auto& o = w.scene->createObject("o");
    float sink = 0;
    for (int i = 0; i < 10000; ++i)
        w.scene->tweens().value(o.lifetime(), 0, 1, 1e9, [&sink](float v) { sink += v; });
    for (auto _ : state)
        w.scene->tweens().step();
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandActiveTweens);

// The same tweens each driving a value of its own, as fades and slides do; above, every step waits
// for the previous one's addition into the one sum.
void BM_TenThousandActiveTweensOwnValues(benchmark::State& state) {
    World w;
    auto& o = w.scene->createObject("o");
    std::vector<float> values(10000);
    for (std::size_t i = 0; i < values.size(); ++i)
        w.scene->tweens().value(o.lifetime(), 0, 1, 1e9, [v = &values[i]](float x) { *v = x; });
    for (auto _ : state)
        w.scene->tweens().step();
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandActiveTweensOwnValues);

void BM_FrameWith1000PendingDelayedCalls(benchmark::State& state) {
    World w;
    auto& t = w.scene->createObject("o").addComponent<Ticker>();
    for (int i = 0; i < 1000; ++i)
        t.invoke("Tick", 1e9 + i);
    for (auto _ : state)
        w.scene->frame(1.0 / 60, false);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000PendingDelayedCalls);

void BM_LoadSceneOf5000Objects(benchmark::State& state) {
    nlohmann::json doc;
    doc["objects"] = nlohmann::json::array();
    for (int i = 0; i < 50; ++i) {
        nlohmann::json room{{"name", "Room" + std::to_string(i)}, {"children", nlohmann::json::array()}};
        for (int j = 0; j < 99; ++j)
            room["children"].push_back({{"name", "Prop" + std::to_string(j)},
                                        {"transform", {{"position", {j, 0, i}}}},
                                        {"components", {{{"type", "Ticker"}}}}});
        doc["objects"].push_back(room);
    }
    std::string text = doc.dump();
    engine::Log log;
    engine::Settings settings{log};
    engine::Context context{log, settings};
    for (auto _ : state) {
        engine::LoadIssues issues;
        auto scene = engine::SceneLoader::loadText(context, text, "Big", issues);
        if (!scene) state.SkipWithError("the generated scene did not load");
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(BM_LoadSceneOf5000Objects)->Unit(benchmark::kMillisecond);

// Writing the settings file's text for a store of N keys: one pass over the sorted values, so the
// time grows as N does (building a document of ordered members had grown as N squared).
void BM_SaveSettingsText(benchmark::State& state) {
    engine::SettingsFormat::Values values;
    for (int i = 0; i < state.range(0); ++i)
        values.emplace(std::string("marker").append(std::to_string(i)), i);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::SettingsFormat::serialize(values));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveSettingsText)
    ->RangeMultiplier(4)
    ->Range(256, 10000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

} // namespace

GRIP_REGISTER(Ticker) {
    b.op("Tick", &Ticker::Tick);
}
