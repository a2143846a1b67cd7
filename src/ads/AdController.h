#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdListeners.h"
#include "platform/scene/Component.h"

namespace engine {
class AdService;
}

// The one place where the game talks to the advertising service: it initialises the service with
// the game's id at creation and loads and shows interstitials for one current unit. The service's
// outcomes only go to the log and nothing is retried; only what asks through whenInitialized
// waits, for the answer to the initialisation. Other components
// reach the live adapter through AdController::instance, which reads as empty once its scene is
// gone.
class AdController : public engine::Component,
                     public engine::AdInitializationListener,
                     public engine::AdLoadListener,
                     public engine::AdShowListener {
    GRIP_COMPONENT(AdController)

    static engine::Ref<AdController> instance;

    std::string _androidGameId;
    // Every load and every show uses this unit; the ad scheduler sets it before each of them.
    std::string _adUnitId;

    void InitializeAds();
    void setMidInterAdUnitId(std::string adUnit);
    void LoadAd();
    void ShowAdInterAd();
    // Runs `then` once the service has answered this adapter's initialisation (complete or
    // failed); at once when it is initialised already or when there is no service.
    void whenInitialized(std::function<void()> then);

    void onInitializationComplete() override;
    void onInitializationFailed(engine::AdInitializationError error, const std::string& message) override;
    void onAdLoaded(const std::string& unitId) override;
    void onAdFailedToLoad(const std::string& unitId, engine::AdLoadError error,
                          const std::string& message) override;
    void onShowFailure(const std::string& unitId, engine::AdShowError error,
                       const std::string& message) override;
    void onShowStart(const std::string& unitId) override;
    void onShowClick(const std::string& unitId) override;
    void onShowComplete(const std::string& unitId, engine::AdShowCompletionState state) override;

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    engine::AdService* service() const;
    std::string serviceName() const;

    void initializationAnswered();

    bool _testMode = false;
    std::string _gameId;
    bool initializationAnswered_ = false;
    std::vector<std::function<void()>> waitingForInitialization_;
};
