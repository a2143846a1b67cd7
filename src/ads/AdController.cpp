/*
 * Passes ad requests on to the advertising service and writes its answers to the log. Creation
 * starts the initialisation with the adapter as listener, and either answer, success or failure,
 * releases the requests queued until then. Loading and showing read the unit id held at the moment
 * of the call, so it must be set first. The service is looked up afresh for each use and may be
 * absent.
 */
#include "ads/AdController.h"

#include "platform/ads/AdService.h"
#include "platform/scene/Scene.h"

engine::Ref<AdController> AdController::instance;

GRIP_REGISTER(AdController) {
    b.field("_androidGameId", &AdController::_androidGameId);
    b.field("_testMode", &AdController::_testMode);
    b.field("_adUnitId", &AdController::_adUnitId);
    b.op("InitializeAds", &AdController::InitializeAds);
    b.op("setMidInterAdUnitId", &AdController::setMidInterAdUnitId);
    b.op("LoadAd", &AdController::LoadAd);
    b.op("ShowAdInterAd", &AdController::ShowAdInterAd);
}

// A second adapter in a scene leaves the first registered, but still initialises the service.
void AdController::onCreate() {
    if (!instance) instance.reset(this);
    InitializeAds();
}

void AdController::onDestroy() {
    // Only the registered adapter clears the reference; destroying a second one leaves the first
    // reachable.
    if (instance.get() == this) instance.reset();
}

engine::AdService* AdController::service() const {
    return scene().context().get<engine::AdService>();
}

std::string AdController::serviceName() const {
    engine::AdService* ads = service();
    return ads ? std::string(ads->serviceName()) : std::string("Ad service");
}

// A program without an advertising service (a tool, a test) still writes the adapter's lines;
// its requests go nowhere.
void AdController::InitializeAds() {
    // Calling this again repeats the request but leaves initializationAnswered_ as it is, so
    // requests do not start waiting again after a first answer.
    _gameId = _androidGameId;
    if (engine::AdService* ads = service()) ads->initialize(_gameId, _testMode, this);
}

void AdController::setMidInterAdUnitId(std::string adUnit) {
    _adUnitId = std::move(adUnit);
}

void AdController::LoadAd() {
    log().info("Loading Ad: " + _adUnitId);
    if (engine::AdService* ads = service()) ads->load(_adUnitId, this);
}

void AdController::ShowAdInterAd() {
    log().info("Showing Ad: " + _adUnitId);
    if (engine::AdService* ads = service()) ads->show(_adUnitId, this);
}

void AdController::whenInitialized(std::function<void()> then) {
    engine::AdService* ads = service();
    // The flag covers a failed initialisation, after which the service need not count as
    // initialised and a new request would otherwise wait for an answer already given.
    if (!ads || ads->isInitialized() || initializationAnswered_)
        then();
    else
        waitingForInitialization_.push_back(std::move(then));
}

void AdController::onInitializationComplete() {
    log().info(serviceName() + " initialization complete.");
    initializationAnswered();
}

// A failed initialisation lets the waiting requests go on: the service reports each of them.
void AdController::onInitializationFailed(engine::AdInitializationError error, const std::string& message) {
    log().info(serviceName() + " initialization failed: " + std::string(engine::toString(error)) + " - " +
               message);
    initializationAnswered();
}

void AdController::initializationAnswered() {
    // Set before the queue runs, so a request that itself calls whenInitialized goes ahead at once
    // instead of queuing again.
    initializationAnswered_ = true;
    // The queue is moved to a local first: the loop walks a list no callback can change, and a
    // second answer finds nothing to run twice.
    auto waiting = std::move(waitingForInitialization_);
    waitingForInitialization_.clear();
    for (auto& then : waiting)
        then();
}

void AdController::onAdLoaded(const std::string&) {
}

void AdController::onAdFailedToLoad(const std::string& unitId, engine::AdLoadError error,
                                    const std::string& message) {
    // Names the unit the service reports, since _adUnitId may have been changed after the request.
    log().info("Error loading Ad Unit: " + unitId + " - " + std::string(engine::toString(error)) + " - " +
               message);
}

void AdController::onShowFailure(const std::string& unitId, engine::AdShowError error,
                                 const std::string& message) {
    log().info("Error showing Ad Unit " + unitId + ": " + std::string(engine::toString(error)) + " - " +
               message);
}

void AdController::onShowStart(const std::string&) {
}

void AdController::onShowClick(const std::string&) {
}

void AdController::onShowComplete(const std::string&, engine::AdShowCompletionState) {
}
