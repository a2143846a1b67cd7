#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"

namespace engine {

// A notification with code subscribers. The same handler may be subscribed several times; each
// remove takes away one subscription. Emitting calls a snapshot of the subscriptions in the order
// added, so handlers that subscribe or unsubscribe during the call change only later emissions.
// A component's method stops being called once the component is destroyed.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int;

    Id add(Handler handler) { return push(std::move(handler), nullptr, {}, {}); }

    template <class T>
    Id add(T* owner, void (T::*method)(Args...)) {
        std::weak_ptr<char> alive;
        if constexpr (std::is_base_of_v<Component, T>) alive = componentLifetime(*owner).watch();
        return push([owner, method](Args... args) { (owner->*method)(args...); }, owner, keyOf(method),
                    alive);
    }

    bool remove(Id id) {
        auto it = std::find_if(subs_.begin(), subs_.end(), [&](const Sub& s) { return s.id == id; });
        if (it == subs_.end()) return false;
        subs_.erase(it);
        return true;
    }

    // Takes away the most recent subscription of this method on this owner.
    template <class T>
    bool remove(T* owner, void (T::*method)(Args...)) {
        auto key = keyOf(method);
        for (auto it = subs_.rbegin(); it != subs_.rend(); ++it)
            if (it->owner == owner && it->method == key) {
                subs_.erase(std::next(it).base());
                return true;
            }
        return false;
    }

    void clear() { subs_.clear(); }
    int count() const { return static_cast<int>(subs_.size()); }

    void emit(Args... args) {
        std::vector<Sub> snapshot = subs_;
        for (auto& s : snapshot) {
            if (s.owner && s.watched && s.alive.expired()) continue;
            (*s.fn)(args...);
        }
    }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Sub {
        Id id;
        std::shared_ptr<Handler> fn;
        const void* owner;
        Key method;
        std::weak_ptr<char> alive;
        bool watched;
    };

    template <class M>
    static Key keyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    Id push(Handler fn, const void* owner, Key method, std::weak_ptr<char> alive) {
        bool watched = !alive.expired();
        subs_.push_back(
            Sub{nextId_, std::make_shared<Handler>(std::move(fn)), owner, method, std::move(alive), watched});
        return nextId_++;
    }

    std::vector<Sub> subs_;
    Id nextId_ = 1;
};

} // namespace engine
