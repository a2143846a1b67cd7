/*
 * Carries a scene's "ads" block to the ad service and the service's overlay into the scene. The
 * block is checked when read, applied once the scene is built, and the overlay is added on load.
 */
#include "platform/ads/AdSystem.h"

#include "platform/ads/AdService.h"
#include "platform/ads/LocalAdSettings.h"
#include "platform/render/Overlays.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
[[maybe_unused]] const bool adSystemRegistered = [] {
    SceneSystem::registerFactory("ads", [](Scene& scene) { return std::make_unique<AdSystem>(scene); });
    return true;
}();
} // namespace

// Overlays was given a bare pointer, so the panel is taken out before the member frees it.
AdSystem::~AdSystem() {
    if (panel_) Overlays::remove(scene(), panel_.get());
}

void AdSystem::readSettings(const nlohmann::json& block, LoadIssues& issues) {
    std::vector<std::string> problems;
    // Parsed only to collect problems; a block with even one is reported and not kept.
    LocalAdSettings::fromJson(block, problems);
    for (const auto& p : problems)
        issues.add("ads", p);
    if (problems.empty()) block_ = block;
}

void AdSystem::onSceneBuilt() {
    auto* ads = scene().context().get<AdService>();
    if (ads && block_) ads->applySceneSettings(*block_);
}

void AdSystem::onSceneLoaded() {
    auto* ads = scene().context().get<AdService>();
    if (!ads) return;
    panel_ = ads->makeOverlay();
    if (panel_) Overlays::add(scene(), panel_.get());
}

} // namespace engine
