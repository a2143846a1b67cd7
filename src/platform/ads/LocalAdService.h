#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/ads/LocalAdSettings.h"

namespace engine {

class Context;

// The interstitial service of the desktop build and the tests: no network, seeded outcomes. Loads
// finish after the configured delay and fill at the configured rate; a successful show covers the
// game until a click or the countdown closes it. Nothing in the game may depend on this class: it
// is only ever reached as an AdService.
class LocalAdService : public AdService {
public:
    explicit LocalAdService(LocalAdSettings settings = {});

    std::string_view serviceName() const override { return "Local ad service"; }
    void initialize(const std::string& gameId, std::optional<bool> testMode,
                    AdInitializationListener* listener) override;
    using AdService::initialize;
    void load(const std::string& unitId, AdLoadListener* listener) override;
    void show(const std::string& unitId, const AdShowOptions& options, AdShowListener* listener) override;
    using AdService::show;
    bool isInitialized() const override { return state_ == State::Ready; }
    bool isShowing() const override { return showing_.has_value(); }
    void tick(double dt) override;

    // The player clicked the panel: the click is reported and the panel closes as skipped.
    void click() override;
    // The plain full-screen panel with the show's countdown.
    std::unique_ptr<Overlay> makeOverlay() const override;
    // The block's keys override the current settings (see reconfigure).
    void applySceneSettings(const nlohmann::json& block) override;

    bool isLoaded(const std::string& unitId) const { return loaded_.count(unitId) > 0; }
    bool testMode() const { return testMode_; }
    double clock() const { return clock_; }
    // Seconds left on the panel's countdown, 0 when nothing shows.
    double showRemaining() const { return showing_ ? showing_->remaining : 0.0; }
    const LocalAdSettings& settings() const { return settings_; }
    // New settings apply to requests made from now on; a new seed restarts the draws.
    void reconfigure(LocalAdSettings settings);
    void setPacing(double pacingSeconds, double launchGraceSeconds);

    // The service the desktop runner puts in the Context: settings from the stored settings
    // (problems go to the log), the audio device muted while a show covers the game.
    static std::unique_ptr<LocalAdService> create(Context& context);

    // Makes the next load or show fail with this error, for trying the game's failure paths.
    void failNextLoad(AdLoadError error, std::string message);
    void failNextShow(AdShowError error, std::string message);

    // Told true when a show covers the game and false when it closes; the audio device is muted
    // through it.
    void setShowingHandler(std::function<void(bool)> handler) { showingHandler_ = std::move(handler); }

private:
    enum class State { NotInitialized, Initializing, Ready };
    struct Pending {
        double due;
        std::uint64_t seq;
        std::function<void()> run;
    };
    struct Showing {
        std::string unitId;
        AdShowListener* listener;
        std::weak_ptr<char> alive;
        double remaining;
    };
    template <class L>
    struct Target {
        L* listener = nullptr;
        std::weak_ptr<char> alive;
        L* get() const { return listener && !alive.expired() ? listener : nullptr; }
    };
    template <class L>
    static Target<L> target(L* listener) {
        return listener ? Target<L>{listener, listener->aliveToken()} : Target<L>{};
    }

    void post(double delay, std::function<void()> run);
    void finishInitialization();
    void completeLoad(const std::string& unitId, Target<AdLoadListener> listener);
    void failShow(const std::string& unitId, Target<AdShowListener> listener, AdShowError error,
                  std::string message);
    void closeShow(AdShowCompletionState state, bool clicked);
    std::optional<std::string> pacingRefusal() const;
    double draw();
    void checkThread() const;

    LocalAdSettings settings_;
    State state_ = State::NotInitialized;
    std::string gameId_;
    bool testMode_ = true;
    double initDue_ = 0.0;
    std::vector<Target<AdInitializationListener>> initListeners_;
    std::set<std::string> loaded_;
    std::optional<Showing> showing_;
    std::optional<double> lastShowStart_;
    std::optional<std::pair<AdLoadError, std::string>> nextLoadFailure_;
    std::optional<std::pair<AdShowError, std::string>> nextShowFailure_;
    std::vector<Pending> pending_;
    std::uint64_t nextSeq_ = 0;
    double clock_ = 0.0;
    std::mt19937_64 random_;
    std::function<void(bool)> showingHandler_;
    std::thread::id mainThread_;
};

} // namespace engine
