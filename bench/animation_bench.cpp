/*
 * Times three animation costs: advancing a mixer that blends two clips, rebuilding a spline to
 * travel along it, and building a tube mesh around one. walkClip and ropePoints generate the
 * inputs, and each benchmark's argument sets their size: tracks, control points or tube sides.
 * Setup stays before the timed loop.
 */
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/animation/ClipMixer.h"
#include "platform/spline/SplineMeshBuilder.h"

namespace {

std::shared_ptr<engine::AnimationClip> walkClip(int tracks) {
    nlohmann::json clip = {
        {"length", 1.0}, {"loop", true}, {"interpolation", "smooth"}, {"tracks", nlohmann::json::array()}};
    for (int t = 0; t < tracks; ++t) {
        nlohmann::json keys = nlohmann::json::array();
        // Nine keys, 0.125 apart, so the last falls exactly on the clip's length of 1.0. Track 2's
        // key 3 is at 0.375 with the value {0, 32, 0}.
        for (int k = 0; k <= 8; ++k)
            keys.push_back({{"time", k / 8.0}, {"value", {0, 10.0 * k + t, 0}}});
        clip["tracks"].push_back(
            {{"path", "Bone" + std::to_string(t)}, {"rotation", keys}, {"position", keys}});
    }
    std::string error;
    return engine::AnimationClip::fromJson(clip, &error);
}

// A creature's mixer in the middle of a cross-fade: two clips blended on every track.
void BM_MixerCrossFade(benchmark::State& state) {
    engine::ClipMixer mixer;
    mixer.add("idle", walkClip(static_cast<int>(state.range(0))));
    mixer.add("walk", walkClip(static_cast<int>(state.range(0))));
    mixer.play("idle");
    for (auto _ : state) {
        // Asks for walk until its weight passes 0.99, then for idle. isPlaying goes first because
        // state's result is dereferenced.
        mixer.crossFade(mixer.isPlaying("walk") && mixer.state("walk")->weight() > 0.99f ? "idle" : "walk",
                        0.5);
        mixer.advance(1.0 / 60.0);
        benchmark::DoNotOptimize(mixer.pose());
    }
}
BENCHMARK(BM_MixerCrossFade)->Arg(4)->Arg(32);

std::vector<engine::SplinePoint> ropePoints(int count) {
    std::vector<engine::SplinePoint> points;
    // Zigzags in y while z grows with the square: point 3 is (3, 0.5, 0.9).
    for (int i = 0; i < count; ++i)
        points.push_back({glm::vec3(i, (i % 2) * 0.5f, 0.1f * i * i)});
    return points;
}

// The rope's far end moves every frame, so its curve and arc-length table are rebuilt each time.
void BM_SplineRebuildAndTravel(benchmark::State& state) {
    auto points = ropePoints(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        points.back().position.y += 0.001f;
        engine::SplinePath path(points);
        benchmark::DoNotOptimize(path.travel(0.9, -0.5));
    }
}
BENCHMARK(BM_SplineRebuildAndTravel)->Arg(4)->Arg(16);

void BM_RopeTubeMesh(benchmark::State& state) {
    // Built once, so the loop times the tube alone.
    engine::SplinePath path(ropePoints(8));
    engine::SplineMeshOptions options;
    options.sides = static_cast<int>(state.range(0));
    engine::Mesh mesh;
    for (auto _ : state) {
        engine::SplineMeshBuilder::build(path, 0.0, 1.0, options, glm::mat4(1.0f), mesh);
        benchmark::DoNotOptimize(mesh.positions.data());
    }
}
BENCHMARK(BM_RopeTubeMesh)->Arg(6)->Arg(12);

} // namespace
