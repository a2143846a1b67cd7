#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/ads/AdListeners.h"
#include "platform/render/Overlay.h"

namespace engine {

struct AdShowOptions {
    std::map<std::string, std::string> extras;
};

// The interstitial-advertising service, app-wide in the Context. Requests return at once; every
// outcome is delivered later from tick(), which the runner calls once per frame on the main thread,
// so listeners run in the frame loop like all other game code. A listener may be null (the request
// is made, nobody hears the outcome).
class AdService {
public:
    virtual ~AdService() = default;

    // How the game names the service in its log lines ("Local ad service" on the desktop; a phone
    // build's network names its own SDK).
    virtual std::string_view serviceName() const = 0;

    // Without testMode the service's own configured test-mode setting applies.
    virtual void initialize(const std::string& gameId, std::optional<bool> testMode,
                            AdInitializationListener* listener) = 0;
    void initialize(const std::string& gameId) { initialize(gameId, std::nullopt, nullptr); }
    void initialize(const std::string& gameId, bool testMode, AdInitializationListener* listener = nullptr) {
        initialize(gameId, std::optional<bool>(testMode), listener);
    }

    virtual void load(const std::string& unitId, AdLoadListener* listener) = 0;
    virtual void show(const std::string& unitId, const AdShowOptions& options, AdShowListener* listener) = 0;
    void show(const std::string& unitId, AdShowListener* listener) {
        show(unitId, AdShowOptions{}, listener);
    }

    virtual bool isInitialized() const = 0;
    // True while an interstitial covers the game; the runner holds the scene's clock meanwhile.
    virtual bool isShowing() const = 0;

    // Advances the service's own clock (wall time of the frame, not the scene's clock, which stands
    // still during a show) and delivers every outcome that is due.
    virtual void tick(double dt) = 0;

    // The player pressed the screen while a show covers the game; the runner sends every press
    // here then, none to the game. A network's SDK takes the presses on its own screen itself.
    virtual void click() {}
    // What each scene draws over everything while a show covers the game, or null for a service
    // that puts up its own screen.
    virtual std::unique_ptr<Overlay> makeOverlay() const { return nullptr; }
    // A scene's "ads" block (already checked as it was read), applied when the scene has built
    // and before its components are created; it holds for the rest of the run.
    virtual void applySceneSettings(const nlohmann::json& /*block*/) {}
};

} // namespace engine
