#pragma once

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

// A scene loaded in the process without the runner, at a stored chapter, on settings in memory,
// stepped in fixed frames of 1/60 s: what the navigation baker, the benchmarks and the tests load.
class HeadlessLevel {
public:
    explicit HeadlessLevel(int chapter) {
        settings_.setInt("chapter", chapter);
        input_ = context_.set(std::make_unique<engine::Input>());
        scenes_ = context_.set(std::make_unique<engine::SceneManager>(context_));
    }
    // Nothing when the scene loaded, else its first problem.
    std::optional<std::string> load(const std::string& scene) {
        engine::LoadIssues issues;
        if (scenes_->loadNow(scene, issues)) return std::nullopt;
        return issues.errors.empty() ? "the scene " + scene + " does not load" : issues.errors.front();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            input_->beginFrame();
            scenes_->frame(1.0 / 60, false);
        }
    }
    engine::Scene& scene() const { return *scenes_->current(); }

private:
    engine::Log log_;
    engine::Settings settings_{log_};
    engine::Context context_{log_, settings_};
    engine::Input* input_ = nullptr;
    engine::SceneManager* scenes_ = nullptr;
};

} // namespace app
