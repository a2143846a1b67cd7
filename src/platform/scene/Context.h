#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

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

    ~Context() {
        // Last in, first out, one at a time: a service leaving (the scene manager with its scene)
        // may still use the services installed before it.
        while (!services_.empty()) {
            Entry last = std::move(services_.back());
            services_.pop_back();
        }
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    template <class T>
    T* set(std::unique_ptr<T> service) {
        T* raw = service.get();
        reset<T>();
        services_.push_back({std::type_index(typeid(T)),
                             Holder(service.release(), [](void* p) { delete static_cast<T*>(p); })});
        return raw;
    }
    template <class T>
    T* get() const {
        for (auto& e : services_)
            if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.service.get());
        return nullptr;
    }
    template <class T>
    void reset() {
        for (auto it = services_.begin(); it != services_.end(); ++it)
            if (it->type == std::type_index(typeid(T))) {
                Entry gone = std::move(*it);
                services_.erase(it);
                return;
            }
    }

    // Seed of each new scene's random numbers.
    std::uint64_t seed() const { return seed_; }
    void setSeed(std::uint64_t seed) { seed_ = seed; }

    // Whether the game draws to a window; headless runs and tests have none.
    bool hasDisplay() const { return hasDisplay_; }
    void setHasDisplay(bool on) { hasDisplay_ = on; }
    // Whether the game plays aloud: only with a window. A headless run that draws its pictures
    // offscreen has a display but opens no sound device.
    bool playsSound() const { return playsSound_; }
    void setPlaysSound(bool on) { playsSound_ = on; }

private:
    using Holder = std::unique_ptr<void, void (*)(void*)>;
    struct Entry {
        std::type_index type;
        Holder service;
    };
    Log& log_;
    Settings& settings_;
    std::vector<Entry> services_;
    bool hasDisplay_ = false;
    bool playsSound_ = false;
    std::uint64_t seed_ = 1;
};

} // namespace engine
