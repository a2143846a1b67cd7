/*
 * Plays an interstitial service on a clock of its own. Requests are checked at once, but their
 * outcomes are posted to pending_ with a due time, and tick() advances the clock and runs what is
 * due. A unit must be loaded after initialize() and before show(), and a show uses that load up.
 * One show at a time lives in showing_ until a click or the countdown closes it.
 */
#include "platform/ads/LocalAdService.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "platform/ads/AdPanel.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/Context.h"

namespace engine {

// The later initialisers read settings_, not the moved-from parameter, so settings_ has to be
// declared before testMode_ and random_.
LocalAdService::LocalAdService(LocalAdSettings settings)
    : settings_(std::move(settings)), testMode_(settings_.testMode), random_(settings_.seed),
      mainThread_(std::this_thread::get_id()) {
}

std::unique_ptr<LocalAdService> LocalAdService::create(Context& context) {
    std::vector<std::string> problems;
    auto settings = LocalAdSettings::fromSettings(context.settings(), problems);
    for (const auto& p : problems)
        context.log().warning(p);
    auto service = std::make_unique<LocalAdService>(std::move(settings));
    // The game may have muted itself; a show must leave that as it found it.
    auto mutedBefore = std::make_shared<bool>(false);
    // The handler keeps a reference to the context, which must outlive its calls. The shared flag
    // carries the mute state from the call that starts a show to the one that ends it.
    service->setShowingHandler([&context, mutedBefore](bool showing) {
        AudioDevice* audio = context.get<AudioDevice>();
        if (!audio) return;
        if (showing) {
            *mutedBefore = audio->muted();
            audio->setMuted(true);
        } else {
            audio->setMuted(*mutedBefore);
        }
    });
    return service;
}

void LocalAdService::reconfigure(LocalAdSettings settings) {
    // Reseeds only for a different seed, so settings that repeat the current one continue the
    // random sequence instead of restarting it.
    if (settings.seed != settings_.seed) random_.seed(settings.seed);
    settings_ = std::move(settings);
}

void LocalAdService::setPacing(double pacingSeconds, double launchGraceSeconds) {
    settings_.pacingSeconds = pacingSeconds;
    settings_.launchGraceSeconds = launchGraceSeconds;
}

// Holds one failure, and a second call replaces the first. It waits for a load that passes the
// argument checks; a load refused earlier does not use it up.
void LocalAdService::failNextLoad(AdLoadError error, std::string message) {
    nextLoadFailure_.emplace(error, std::move(message));
}

void LocalAdService::failNextShow(AdShowError error, std::string message) {
    nextShowFailure_.emplace(error, std::move(message));
}

void LocalAdService::checkThread() const {
    // Outcomes are delivered from tick() on the thread that made the service; requests from any
    // other thread would race with that delivery.
    assert(std::this_thread::get_id() == mainThread_);
}

void LocalAdService::post(double delay, std::function<void()> run) {
    pending_.push_back(Pending{clock_ + delay, nextSeq_++, std::move(run)});
}

void LocalAdService::initialize(const std::string& gameId, std::optional<bool> testMode,
                                AdInitializationListener* listener) {
    checkThread();
    auto who = target(listener);
    // Failures are posted, not called, so the listener never hears back from inside its own
    // initialize() call.
    auto fail = [this, who](AdInitializationError error, std::string message) {
        post(0.0, [who, error, message] {
            if (auto* l = who.get()) l->onInitializationFailed(error, message);
        });
    };
    if (gameId.empty()) return fail(AdInitializationError::InvalidArgument, "Game id is empty");
    // An empty configured game id accepts any id.
    if (!settings_.gameId.empty() && gameId != settings_.gameId)
        return fail(AdInitializationError::InvalidArgument, "Unknown game id " + gameId);
    if (state_ == State::Ready || state_ == State::Initializing) {
        if (gameId != gameId_)
            return fail(AdInitializationError::InvalidArgument,
                        "Already initialized with game id " + gameId_);
        // A repeated request with the same id joins those waiting, or, when the service is ready,
        // gets its completion from a later tick.
        if (state_ == State::Initializing) {
            if (who.listener) initListeners_.push_back(who);
        } else {
            post(0.0, [who] {
                if (auto* l = who.get()) l->onInitializationComplete();
            });
        }
        return;
    }
    state_ = State::Initializing;
    gameId_ = gameId;
    testMode_ = testMode.value_or(settings_.testMode);
    // load() adds the time left until this moment to its own delay. With 0.5 s to initialise and 1
    // s to load, a load requested 0.2 s in is due after 0.3 + 1 = 1.3 s.
    initDue_ = clock_ + settings_.initializeDelay;
    if (who.listener) initListeners_.push_back(who);
    post(settings_.initializeDelay, [this] { finishInitialization(); });
}

void LocalAdService::finishInitialization() {
    // Ready is set before the listeners run, so one may call show() from its callback without
    // being refused as uninitialised.
    state_ = State::Ready;
    auto listeners = std::move(initListeners_);
    initListeners_.clear();
    for (const auto& who : listeners)
        if (auto* l = who.get()) l->onInitializationComplete();
}

void LocalAdService::load(const std::string& unitId, AdLoadListener* listener) {
    checkThread();
    auto who = target(listener);
    auto fail = [this, who, unitId](double delay, AdLoadError error, std::string message) {
        post(delay, [who, unitId, error, message] {
            if (auto* l = who.get()) l->onAdFailedToLoad(unitId, error, message);
        });
    };
    if (state_ == State::NotInitialized)
        return fail(0.0, AdLoadError::InitializeFailed, "The service is not initialized");
    if (unitId.empty()) return fail(0.0, AdLoadError::InvalidArgument, "Ad unit id is empty");
    if (!settings_.units.empty() &&
        std::find(settings_.units.begin(), settings_.units.end(), unitId) == settings_.units.end())
        return fail(0.0, AdLoadError::InvalidArgument, "Unknown ad unit " + unitId);
    // A load made while the service initialises starts once the initialisation is done.
    double delay = std::max(0.0, initDue_ - clock_) + settings_.loadDelay;
    if (nextLoadFailure_) {
        auto [error, message] = *nextLoadFailure_;
        nextLoadFailure_.reset();
        return fail(delay, error, message);
    }
    post(delay, [this, unitId, who] { completeLoad(unitId, who); });
}

void LocalAdService::completeLoad(const std::string& unitId, Target<AdLoadListener> who) {
    // draw() stays below 1, so a fill rate of 1 always fills and 0 never does. At 0.75, a draw of
    // 0.8 gives NoFill.
    if (draw() >= settings_.fillRate) {
        if (auto* l = who.get())
            l->onAdFailedToLoad(unitId, AdLoadError::NoFill, "No ad to show for " + unitId);
        return;
    }
    // Recorded before the callback and even when the listener is gone: the ad belongs to the unit,
    // not to whoever asked.
    loaded_.insert(unitId);
    if (auto* l = who.get()) l->onAdLoaded(unitId);
}

std::optional<std::string> LocalAdService::pacingRefusal() const {
    char text[128];
    if (settings_.launchGraceSeconds > 0.0 && clock_ < settings_.launchGraceSeconds) {
        std::snprintf(text, sizeof text, "No interstitial in the first %.1f s after launch",
                      settings_.launchGraceSeconds);
        return std::string(text);
    }
    // The interval runs from the start of the last show, not its end, and zero turns the rule off.
    // With 60 s pacing and a show started at 100, a request at 130 is refused with 30.0 s to go,
    // and one at 160 passes.
    if (settings_.pacingSeconds > 0.0 && lastShowStart_ &&
        clock_ - *lastShowStart_ < settings_.pacingSeconds) {
        std::snprintf(text, sizeof text, "At most one interstitial per %.1f s; next in %.1f s",
                      settings_.pacingSeconds, settings_.pacingSeconds - (clock_ - *lastShowStart_));
        return std::string(text);
    }
    return std::nullopt;
}

void LocalAdService::failShow(const std::string& unitId, Target<AdShowListener> who, AdShowError error,
                              std::string message) {
    post(0.0, [who, unitId, error, message] {
        if (auto* l = who.get()) l->onShowFailure(unitId, error, message);
    });
}

void LocalAdService::show(const std::string& unitId, const AdShowOptions& /*options*/,
                          AdShowListener* listener) {
    checkThread();
    auto who = target(listener);
    if (state_ != State::Ready)
        return failShow(unitId, who, AdShowError::NotInitialized, "The service is not initialized");
    if (showing_) return failShow(unitId, who, AdShowError::AlreadyShowing, "An ad is already showing");
    if (unitId.empty()) return failShow(unitId, who, AdShowError::InvalidArgument, "Ad unit id is empty");
    // Pacing is checked before loading, so an early request for an unloaded unit reports TooSoon,
    // not NotReady.
    if (auto refusal = pacingRefusal()) return failShow(unitId, who, AdShowError::TooSoon, *refusal);
    if (!isLoaded(unitId))
        return failShow(unitId, who, AdShowError::NotReady, "Ad unit " + unitId + " is not loaded");
    // A prepared failure returns before the lines below, so the loaded ad and the pacing time stay
    // untouched.
    if (nextShowFailure_) {
        auto [error, message] = *nextShowFailure_;
        nextShowFailure_.reset();
        return failShow(unitId, who, error, message);
    }
    // A loaded ad is good for one show; the next show of the unit needs a new load.
    loaded_.erase(unitId);
    lastShowStart_ = clock_;
    // The duration is copied in, so settings changed during a show do not alter its countdown.
    showing_ = Showing{unitId, listener, who.alive, settings_.showSeconds};
    post(0.0, [who, unitId] {
        if (auto* l = who.get()) l->onShowStart(unitId);
    });
    if (showingHandler_) showingHandler_(true);
}

std::unique_ptr<Overlay> LocalAdService::makeOverlay() const {
    return std::make_unique<AdPanel>(*this);
}

void LocalAdService::applySceneSettings(const nlohmann::json& block) {
    // The problems are dropped here because AdSystem keeps only blocks that produced none.
    std::vector<std::string> problems;
    reconfigure(LocalAdSettings::fromJson(block, problems, settings_));
}

void LocalAdService::click() {
    checkThread();
    if (showing_) closeShow(AdShowCompletionState::Skipped, true);
}

// Needs a show in progress; both callers check for one. The listener and unit id are copied out
// before the reset destroys them.
void LocalAdService::closeShow(AdShowCompletionState state, bool clicked) {
    Target<AdShowListener> who{showing_->listener, showing_->alive};
    std::string unitId = showing_->unitId;
    showing_.reset();
    post(0.0, [who, unitId, state, clicked] {
        if (clicked)
            if (auto* l = who.get()) l->onShowClick(unitId);
        // The listener is looked up again because onShowClick() may have destroyed it.
        if (auto* l = who.get()) l->onShowComplete(unitId, state);
    });
    if (showingHandler_) showingHandler_(false);
}

void LocalAdService::tick(double dt) {
    checkThread();
    clock_ += dt;
    if (showing_) {
        showing_->remaining -= dt;
        // The tolerance absorbs rounding: ten steps of 0.1 taken from 1 leave a tiny remainder,
        // which would cost an extra frame. Closing before the limit below is taken lets the
        // completion go out in this same tick.
        if (showing_->remaining <= 1e-9) closeShow(AdShowCompletionState::Completed, false);
    }
    // Only what was pending when this tick began runs now: a listener that asks again at once is
    // answered next frame, never in a loop inside this one.
    std::uint64_t limit = nextSeq_;
    // Runs the earliest due entry first and breaks ties by posting order, so a show's start is
    // heard before its completion. The search restarts each time because a callback may add
    // entries.
    for (;;) {
        auto due = pending_.end();
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->seq >= limit || it->due > clock_ + 1e-9) continue;
            if (due == pending_.end() || it->due < due->due || (it->due == due->due && it->seq < due->seq))
                due = it;
        }
        if (due == pending_.end()) break;
        // Moved out and erased before it runs, since a post from inside the callback could
        // invalidate the iterator.
        auto run = std::move(due->run);
        pending_.erase(due);
        run();
    }
}

double LocalAdService::draw() {
    // Keeps the upper 53 bits of a 64-bit number, as many as a double holds exactly, and scales by
    // 2^-53 to reach 0 up to but not including 1.
    return static_cast<double>(random_() >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace engine
