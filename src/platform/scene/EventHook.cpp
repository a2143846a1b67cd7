/*
 * Fires event hooks and converts their scene bindings from and to JSON. Reading checks each
 * binding against the registered class it names, turns its constant into a Value of the kind the
 * operation takes, and throws a LoadError that names the binding when something does not fit.
 * Firing looks the target's component and the operation up again by name, and there a mismatch is
 * passed over without an error. The names accepted while reading and those dispatched in invoke
 * and invokeByName therefore have to stay in step.
 */
#include "platform/scene/EventHook.h"

#include <algorithm>

#include "platform/core/JsonNumber.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace engine {

void EventHook::fire() {
    // Snapshots: listeners added or removed while firing take effect from the next firing.
    std::vector<HookBinding> bindings = bindings_;
    // The shared pointers keep each function alive through the loop below, even when a listener
    // removes itself while it is running.
    std::vector<std::shared_ptr<Listener>> listeners;
    listeners.reserve(listeners_.size());
    for (auto& e : listeners_)
        listeners.push_back(e.fn);
    for (auto& b : bindings)
        invoke(b);
    for (auto& l : listeners)
        (*l)();
}

EventHook::ListenerId EventHook::addListener(Listener listener) {
    present_ = true;
    listeners_.push_back({nextId_, std::make_shared<Listener>(std::move(listener))});
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // listener.
    return nextId_++;
}

void EventHook::removeListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void EventHook::addBinding(HookBinding binding) {
    present_ = true;
    bindings_.push_back(std::move(binding));
}

// Tries an operation first, then "enabled", then an assignable field, the same precedence
// bindingTargets uses at load. An operation named like a field therefore hides the field.
bool invokeByName(Component& component, const std::string& method, const Value& arg) {
    const TypeInfo& type = component.type();
    void* self = type.cast(&component);
    // Operations may share a name and differ in argument kind, so the lookup that considers the
    // argument goes first and the name alone is the fallback.
    const OpInfo* op = type.op(method, arg);
    if (!op) op = type.op(method);
    if (op) {
        op->call(self, arg);
        return true;
    }
    if (method == "enabled") {
        component.setEnabled(arg.asBool());
        return true;
    }
    if (const FieldInfo* f = type.field(method); f && f->assign) {
        f->assign(self, arg);
        return true;
    }
    return false;
}

void EventHook::invoke(const HookBinding& b) {
    Object* target = b.target.get();
    // The target may have been destroyed since the scene was read; its binding then does nothing.
    if (!target) return;
    Value arg = b.arg.value_or(Value{});
    // "Object" is no component class, so its two methods are dispatched here by hand. A method
    // added here also needs an entry in Codec<EventHook>::read, which refuses other names.
    if (b.type == "Object") {
        if (b.method == "SetActive")
            target->setActive(arg.asBool());
        else if (b.method == "Destroy")
            target->scene().destroy(*target);
        return;
    }
    if (Component* c = target->componentOfType(b.type)) invokeByName(*c, b.method, arg);
}

namespace {
// The kind a constant is written as; strings may also be object paths, whole numbers floats.
ArgKind writtenKind(const nlohmann::json& j) {
    if (j.is_boolean()) return ArgKind::Bool;
    // Has to come before is_number, which is also true for whole numbers: 3 is an Int, 3.5 a
    // Float.
    if (j.is_number_integer()) return ArgKind::Int;
    if (j.is_number()) return ArgKind::Float;
    if (j.is_string()) return ArgKind::String;
    // A written null means "no object", which differs from leaving "arg" out altogether.
    if (j.is_null()) return ArgKind::Object;
    if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string())
        return ArgKind::Asset;
    throw LoadError(
        "an argument must be true/false, a number, a string, an object path or {\"asset\": id}, got " +
        jsonTypeName(j));
}

// Text fits a String or an Object parameter, since it may be an object path, and null fits only an
// Object. The other kinds follow argFits.
bool writtenFits(ArgKind wanted, ArgKind written) {
    if (written == ArgKind::String) return wanted == ArgKind::String || wanted == ArgKind::Object;
    if (written == ArgKind::Object) return wanted == ArgKind::Object;
    return argFits(wanted, written);
}

// The wanted kind settles what the JSON leaves open: "/Root/Door" becomes an object for an Object
// parameter and plain text otherwise, and 3 becomes a float for a Float parameter. Call it only
// with JSON that writtenKind has accepted, because the last line reads "asset" without checking
// for it.
Value readArg(const nlohmann::json& j, LoadContext& ctx, ArgKind wanted) {
    if (j.is_boolean()) return Value(j.get<bool>());
    if (j.is_number_integer() && wanted != ArgKind::Float) {
        if (auto i = jsonInt(j)) return Value(*i);
        throw LoadError("the number " + j.dump() + " is beyond a whole number's range");
    }
    if (j.is_number()) {
        if (auto f = jsonFloat(j)) return Value(*f);
        throw LoadError("the number " + j.dump() + " is beyond a number's range");
    }
    if (j.is_string() && wanted == ArgKind::Object) return Value(&ctx.resolve(j.get<std::string>()));
    if (j.is_string()) return Value(j.get<std::string>());
    // The cast gives the null its type, so the value is an object reference that is empty.
    if (j.is_null()) return Value(static_cast<Object*>(nullptr));
    return Value(ctx.asset(j["asset"].get<std::string>()));
}

// One thing a binding may name on a class: an operation (one per kind of argument), an
// assignable field, or "enabled".
struct BindingTarget {
    // op stays null for fields, "enabled" and the object's own methods, which have no accepts
    // check.
    ArgKind arg = ArgKind::None;
    const OpInfo* op = nullptr;
};

// Gathers every operation of that name, one entry per overload; "enabled" and fields count only
// when there is none. The pointers lead into type.ops, so the result must not outlive that list.
std::vector<BindingTarget> bindingTargets(const TypeInfo& type, const std::string& method) {
    std::vector<BindingTarget> out;
    for (const OpInfo& op : type.ops)
        if (op.name == method) out.push_back({op.arg, &op});
    if (!out.empty()) return out;
    if (method == "enabled") return {{ArgKind::Bool, nullptr}};
    if (const FieldInfo* f = type.field(method); f && f->assign) return {{f->assignKind, nullptr}};
    return out;
}

std::string describe(const BindingTarget& t) {
    if (t.op && !t.op->assetType.empty())
        return (t.arg == ArgKind::Asset ? "asset " : "an object with a ") + t.op->assetType;
    return argKindName(t.arg);
}

// Joins the choices for an error message: two targets A and B read "A or B".
std::string describeAll(const std::vector<BindingTarget>& targets) {
    std::string out;
    for (std::size_t i = 0; i < targets.size(); ++i)
        out += (i ? " or " : "") + describe(targets[i]);
    return out;
}

// The constant of a binding, read as the kind its operation takes and checked against it.
std::optional<Value> bindingArg(const nlohmann::json& b, const std::vector<BindingTarget>& targets,
                                const std::string& method, const std::string& where, LoadContext& ctx) {
    if (!b.contains("arg")) {
        // Without a constant, one overload that takes nothing is enough; otherwise the argument is
        // required.
        for (auto& t : targets)
            if (t.arg == ArgKind::None) return std::nullopt;
        throw LoadError(where + method + " needs an \"arg\" (" + describeAll(targets) + ")");
    }
    const nlohmann::json& j = b["arg"];
    ArgKind written = writtenKind(j);
    bool takesSomething = false;
    for (auto& t : targets) {
        // Noted before the fit test, so that after the loop "takes no argument" can be told apart
        // from "takes another kind".
        takesSomething = takesSomething || t.arg != ArgKind::None;
        if (!writtenFits(t.arg, written)) continue;
        Value v = readArg(j, ctx, t.arg);
        // The first target whose kind fits decides. If its accepts check refuses the value,
        // loading fails here with a message about the asset's type or the object's missing
        // component.
        if (!t.op || !t.op->accepts || t.op->accepts(v)) return v;
        if (t.arg == ArgKind::Asset)
            throw LoadError(where + "asset \"" + v.asAsset()->id + "\" is a " + v.asAsset()->typeName + "; " +
                            method + " takes " + describeAll(targets));
        const std::string given = v.asObject() ? "object " + v.asObject()->path() : "no object";
        throw LoadError(where + given + " has no " + t.op->assetType + "; " + method + " takes " +
                        describeAll(targets));
    }
    if (!takesSomething) throw LoadError(where + method + " takes no argument");
    throw LoadError(where + method + " takes " + describeAll(targets) + ", got " + argKindName(written));
}
} // namespace

// Replaces whatever the hook held. Even null leaves it present, just without bindings. Bindings
// are added one by one, so an error in binding 2 leaves 0 and 1 in place.
void Codec<EventHook>::read(EventHook& out, const nlohmann::json& j, LoadContext& ctx) {
    out = EventHook();
    out.create();
    if (j.is_null()) return;
    if (!j.is_array()) throw LoadError("an event hook is a list of bindings, got " + jsonTypeName(j));
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& b = j[i];
        std::string where = "binding " + std::to_string(i) + ": ";
        if (!b.is_object()) throw LoadError(where + "expected {\"target\", \"type\", \"method\"}");
        // An unknown key is an error, so a misspelt "arg" cannot pass unnoticed as a missing one.
        for (auto& [k, v] : b.items())
            if (k != "target" && k != "type" && k != "method" && k != "arg")
                throw LoadError(where + "unknown key \"" + k + "\"");
        if (!b.contains("target") || !b["target"].is_string())
            throw LoadError(where + "needs a \"target\" object path");
        if (!b.contains("type") || !b["type"].is_string())
            throw LoadError(where + "needs a \"type\" (a class name, or \"Object\")");
        if (!b.contains("method") || !b["method"].is_string()) throw LoadError(where + "needs a \"method\"");
        HookBinding hb;
        Object& target = ctx.resolve(b["target"].get<std::string>());
        hb.target.reset(&target);
        hb.type = b["type"].get<std::string>();
        hb.method = b["method"].get<std::string>();
        std::vector<BindingTarget> targets;
        if (hb.type == "Object") {
            if (hb.method == "SetActive")
                targets.push_back({ArgKind::Bool, nullptr});
            else if (hb.method == "Destroy")
                targets.push_back({ArgKind::None, nullptr});
            else
                throw LoadError(where + "an object offers SetActive and Destroy, not \"" + hb.method + "\"");
        } else {
            const TypeInfo* type = TypeRegistry::instance().find(hb.type);
            // Records are registered too, but they are not components and cannot be called on an
            // object.
            if (!type || type->isRecord) throw LoadError(where + "unknown class \"" + hb.type + "\"");
            targets = bindingTargets(*type, hb.method);
            if (targets.empty()) throw LoadError(where + hb.type + " has no operation \"" + hb.method + "\"");
            // Every component of the scene is attached before any field is read, so this is final.
            if (!target.componentOfType(hb.type))
                throw LoadError(where + target.path() + " has no " + hb.type);
        }
        hb.arg = bindingArg(b, targets, hb.method, where, ctx);
        out.addBinding(std::move(hb));
    }
}

// The counterpart of read: objects are written as paths and assets as {"asset": id}. An absent
// hook gives null, a present one without bindings an empty list.
nlohmann::json Codec<EventHook>::write(const EventHook& v) {
    if (!v.isSet()) return nullptr;
    auto a = nlohmann::json::array();
    for (auto& b : v.bindings()) {
        nlohmann::json e{{"target", b.target ? nlohmann::json(b.target->path()) : nlohmann::json()},
                         {"type", b.type},
                         {"method", b.method}};
        // With no constant the key is left out, which read takes as a call without an argument.
        if (b.arg) {
            const Value& arg = *b.arg;
            switch (arg.kind()) {
            case ArgKind::Bool:
                e["arg"] = arg.asBool();
                break;
            case ArgKind::Int:
                e["arg"] = arg.asInt();
                break;
            case ArgKind::Float:
                e["arg"] = arg.asFloat();
                break;
            case ArgKind::String:
                e["arg"] = arg.asString();
                break;
            case ArgKind::Object:
                e["arg"] = arg.asObject() ? nlohmann::json(arg.asObject()->path()) : nlohmann::json();
                break;
            case ArgKind::Asset:
                e["arg"] = arg.asAsset() ? nlohmann::json{{"asset", arg.asAsset()->id}} : nlohmann::json();
                break;
            case ArgKind::None:
                break;
            }
        }
        a.push_back(std::move(e));
    }
    return a;
}

} // namespace engine
