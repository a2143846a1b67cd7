#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Codec.h"
#include "platform/scene/Value.h"

namespace engine {

// A scene binding: call an operation (or set a field) of a component on a target object, with
// an optional constant argument. The type "Object" addresses the object itself (SetActive).
struct HookBinding {
    Ref<Object> target;
    std::string type;
    std::string method;
    std::optional<Value> arg;
};

// An event hook such as a key's OnComplete or a button's onClick. Firing runs the scene
// bindings, then the code listeners, each in the order added, over a snapshot of both lists,
// so a listener that adds or removes listeners changes only later firings. Clearing removes
// code listeners only. A hook the scene did not write is absent; game code checks isSet().
class EventHook {
public:
    using Listener = std::function<void()>;
    using ListenerId = int;

    bool isSet() const { return present_; }
    void create() { present_ = true; }
    explicit operator bool() const { return present_; }

    void fire();
    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);
    void removeAllListeners() { listeners_.clear(); }

    void addBinding(HookBinding binding);
    const std::vector<HookBinding>& bindings() const { return bindings_; }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Runs one binding; an empty target or a missing component is skipped quietly.
    static void invoke(const HookBinding& binding);

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;
    };
    bool present_ = false;
    std::vector<HookBinding> bindings_;
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
};

template <>
struct Codec<EventHook> {
    static constexpr const char* name = "hook";
    static void read(EventHook& out, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::json write(const EventHook& v);
};

// Calls a registered operation of a component by name, or sets a field that a binding may
// assign. Returns false when the class has neither.
bool invokeByName(Component& component, const std::string& method, const Value& arg);

} // namespace engine
