#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Reflect.h"

namespace engine {

class Animator;

// What a state hook is told about its state.
struct StateInfo {
    std::string name;
    // 0 at the state's start, 1 at the end of its clip's first pass; keeps counting on a loop.
    double normalizedTime = 0.0;
    double length = 0.0;
    float speed = 1.0f;
    bool loop = false;
};

// Behaviour attached to one state of an animation controller in the scene file, by its
// registered class name and fields. Each controller gets its own instances. The animator passed
// in is the one that runs the state; animator.object() is the animated object.
class StateHook {
public:
    virtual ~StateHook() = default;
    virtual const TypeInfo& type() const = 0;

    virtual void onStateEnter(Animator&, const StateInfo&) {}
    virtual void onStateUpdate(Animator&, const StateInfo&) {}
    virtual void onStateExit(Animator&, const StateInfo&) {}
};

// Hook classes by name, for the scene loader.
class StateHookTypes {
public:
    struct Entry {
        std::function<std::unique_ptr<StateHook>()> create;
        // The hook as its own class, which is what the registered fields are read through.
        std::function<void*(StateHook*)> self;
    };
    static void add(std::string name, Entry entry);
    static const Entry* find(std::string_view name);

private:
    static std::map<std::string, Entry, std::less<>>& table();
};

template <class C>
const TypeInfo& defineStateHookType(const char* name, void (*reflect)(TypeBuilder<C>&)) {
    TypeInfo& info = TypeRegistry::instance().add(name);
    info.bases.push_back("StateHook");
    TypeBuilder<C> b(info);
    reflect(b);
    StateHookTypes::add(name, {[] { return std::unique_ptr<StateHook>(std::make_unique<C>()); },
                               [](StateHook* h) -> void* { return static_cast<C*>(h); }});
    return info;
}

// The hooks of one state as the scene writes them: [{"type": "ClassName", "field": value}].
struct StateHookList {
    std::vector<std::unique_ptr<StateHook>> hooks;
};

template <>
struct Codec<StateHookList> {
    static constexpr const char* name = "state hooks";
    static void read(StateHookList& out, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::json write(const StateHookList& v);
};

} // namespace engine

// In a hook's class body, and in its .cpp before the block that lists its fields with `b`.
#define GRIP_STATE_HOOK(Class) GRIP_REFLECTED(Class)
#define GRIP_REGISTER_STATE_HOOK(Class) GRIP_DEFINE_TYPE(Class, ::engine::defineStateHookType)
