// A --script played over 20,000 frames: one action, against one action in every frame (half of
// them timed in seconds). Actions are kept in the order they fall due, so the long script costs
// its actions once each (parsing and running them), not a look at every action in every frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/ScriptActions.h"
#include "platform/core/Log.h"
#include "platform/scene/Context.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"

namespace {

void BM_ScriptFrames(benchmark::State& state) {
    const long actions = state.range(0);
    nlohmann::json doc = nlohmann::json::array();
    for (long i = 0; i < actions; ++i) {
        if (i % 2)
            doc.push_back({{"frame", i + 1}, {"log", "x"}});
        else
            doc.push_back({{"at", static_cast<double>(i) / 60.0}, {"log", "x"}});
    }
    engine::Log log;
    engine::Settings settings{log};
    engine::Context context{log, settings};
    auto* scenes = context.set(std::make_unique<engine::SceneManager>(context));
    app::ScriptContext ctx{context, *scenes};
    constexpr long kFrames = 20000;
    for (auto _ : state) {
        app::Script script;
        if (!script.parse(doc).empty()) state.SkipWithError("the script did not parse");
        for (long frame = 1; frame <= kFrames; ++frame)
            benchmark::DoNotOptimize(script.runDue(frame, static_cast<double>(frame) / 60.0, ctx));
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_ScriptFrames)->Arg(1)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
