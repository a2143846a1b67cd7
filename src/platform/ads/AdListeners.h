#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdErrors.h"

namespace engine {

// Outcomes arrive frames after the request, and the listener (usually a component) may be gone by
// then. Every listener carries a token the service watches, so a late outcome for a destroyed
// listener is dropped instead of called.
class AdListener {
public:
    AdListener() = default;
    AdListener(const AdListener&) {}
    AdListener& operator=(const AdListener&) { return *this; }
    virtual ~AdListener() = default;

    std::weak_ptr<char> aliveToken() const { return alive_; }

private:
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

class AdInitializationListener : public virtual AdListener {
public:
    virtual void onInitializationComplete() = 0;
    virtual void onInitializationFailed(AdInitializationError error, const std::string& message) = 0;
};

class AdLoadListener : public virtual AdListener {
public:
    virtual void onAdLoaded(const std::string& unitId) = 0;
    virtual void onAdFailedToLoad(const std::string& unitId, AdLoadError error,
                                  const std::string& message) = 0;
};

class AdShowListener : public virtual AdListener {
public:
    virtual void onShowFailure(const std::string& unitId, AdShowError error, const std::string& message) = 0;
    virtual void onShowStart(const std::string& unitId) = 0;
    virtual void onShowClick(const std::string& unitId) = 0;
    virtual void onShowComplete(const std::string& unitId, AdShowCompletionState state) = 0;
};

} // namespace engine
