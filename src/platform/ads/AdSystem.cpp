#include "platform/ads/AdSystem.h"

#include "platform/ads/LocalAdService.h"
#include "platform/render/Overlays.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
[[maybe_unused]] const bool adSystemRegistered = [] {
    SceneSystem::registerFactory("ads", [](Scene& scene) { return std::make_unique<AdSystem>(scene); });
    return true;
}();
} // namespace

AdSystem::~AdSystem() {
    if (panel_) Overlays::remove(scene(), panel_.get());
}

void AdSystem::readSettings(const nlohmann::json& block, LoadIssues& issues) {
    std::vector<std::string> problems;
    LocalAdSettings::fromJson(block, problems);
    for (const auto& p : problems)
        issues.add("ads", p);
    if (problems.empty()) block_ = block;
}

void AdSystem::onSceneBuilt() {
    auto* local = dynamic_cast<LocalAdService*>(scene().context().get<AdService>());
    if (!local || !block_) return;
    std::vector<std::string> problems;
    local->reconfigure(LocalAdSettings::fromJson(*block_, problems, local->settings()));
}

void AdSystem::onSceneLoaded() {
    auto* local = dynamic_cast<LocalAdService*>(scene().context().get<AdService>());
    if (!local) return;
    panel_ = std::make_unique<AdPanel>(*local);
    Overlays::add(scene(), panel_.get());
}

} // namespace engine
