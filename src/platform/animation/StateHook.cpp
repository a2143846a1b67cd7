/*
 * Keeps a table of hook classes by name and uses it to turn a state's JSON list into hook objects
 * and back. Reading looks up "type", creates the object and fills its registered fields through
 * the pointer that the entry's self returns; writing takes the same route in reverse.
 */
#include "platform/animation/StateHook.h"

namespace engine {

std::map<std::string, StateHookTypes::Entry, std::less<>>& StateHookTypes::table() {
    // Built on first use, so classes can register during static initialization in whatever order
    // their source files run.
    static std::map<std::string, Entry, std::less<>> types;
    return types;
}

void StateHookTypes::add(std::string name, Entry entry) {
    // Adding a name again replaces its entry.
    table()[std::move(name)] = std::move(entry);
}

const StateHookTypes::Entry* StateHookTypes::find(std::string_view name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

void Codec<StateHookList>::read(StateHookList& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) throw LoadError("expected a list of state hooks, got " + jsonTypeName(j));
    // Filled aside and moved at the end, so a bad hook leaves out unchanged.
    StateHookList list;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& entry = j[i];
        std::string where = "hook " + std::to_string(i) + ": ";
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            throw LoadError(where + "a state hook is an object with a \"type\"");
        std::string typeName = entry["type"].get<std::string>();
        const auto* kind = StateHookTypes::find(typeName);
        if (!kind) throw LoadError(where + "unknown state hook class \"" + typeName + "\"");
        auto hook = kind->create();
        try {
            readRecord(hook->type(), kind->self(hook.get()), entry, ctx);
        } catch (const LoadError& e) {
            // Adds the hook's index, counted from 0, to the message.
            throw LoadError(where + e.what());
        }
        list.hooks.push_back(std::move(hook));
    }
    out = std::move(list);
}

nlohmann::json Codec<StateHookList>::write(const StateHookList& v) {
    auto out = nlohmann::json::array();
    for (const auto& hook : v.hooks) {
        const auto* kind = StateHookTypes::find(hook->type().name);
        auto entry = writeRecord(hook->type(), kind->self(hook.get()));
        entry["type"] = hook->type().name;
        out.push_back(entry);
    }
    return out;
}

} // namespace engine
