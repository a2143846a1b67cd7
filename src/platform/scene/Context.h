#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/core/Log.h"

namespace engine {

class Settings;

// What outlives a scene: the log, the stored settings and the app-wide services (input, the
// audio device, the ad service). The application owns it; scenes reach it through context().
class Context {
public:
    Context(Log& log, Settings& settings) : log_(log), settings_(settings) {}

    Log& log() const { return log_; }
    Settings& settings() const { return settings_; }

    template <class T> T* set(std::unique_ptr<T> service) {
        T* raw = service.get();
        services_.insert_or_assign(std::type_index(typeid(T)), Holder(service.release(), [](void* p) { delete static_cast<T*>(p); }));
        return raw;
    }
    template <class T> T* get() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T> void reset() { services_.erase(std::type_index(typeid(T))); }

    // Seed of each new scene's random numbers.
    std::uint64_t seed() const { return seed_; }
    void setSeed(std::uint64_t seed) { seed_ = seed; }

    // Whether the game draws to a window; headless runs and tests have none.
    bool hasDisplay() const { return hasDisplay_; }
    void setHasDisplay(bool on) { hasDisplay_ = on; }

private:
    using Holder = std::unique_ptr<void, void (*)(void*)>;
    Log& log_;
    Settings& settings_;
    std::unordered_map<std::type_index, Holder> services_;
    bool hasDisplay_ = false;
    std::uint64_t seed_ = 1;
};

} // namespace engine
