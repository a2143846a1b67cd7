#pragma once

#include <memory>
#include <optional>

#include "platform/render/Overlay.h"
#include "platform/scene/SceneSystem.h"

namespace engine {

// The advertising service's part in each scene: it reads the scene's "ads" block (settings of the
// local service, handed to the service before the scene's components are created, so an ad
// adapter initialising at creation already meets them, and kept for the rest of the run) and puts
// the service's overlay, if it has one, among the scene's overlays. A real network's service draws
// its own screen and ignores both.
class AdSystem : public SceneSystem {
public:
    explicit AdSystem(Scene& scene) : SceneSystem(scene) {}
    ~AdSystem() override;

    std::string_view settingsKey() const override { return "ads"; }
    void readSettings(const nlohmann::json& block, LoadIssues& issues) override;
    void onSceneBuilt() override;
    void onSceneLoaded() override;

private:
    std::optional<nlohmann::json> block_;
    std::unique_ptr<Overlay> panel_;
};

} // namespace engine
