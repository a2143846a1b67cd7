/*
 * Holds one TypeInfo for each class name and finds classes, fields and operations by name.
 * Registration fills an entry through the reference add returns; find and all hand out pointers
 * that stay good as the map grows, because each TypeInfo has its own allocation.
 */
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <cassert>

#include "platform/scene/Value.h"

namespace engine {

std::string readOnlyRefusal(std::string_view typeName, std::string_view fieldName) {
    return std::string(fieldName) + " is runtime state, kept by " + std::string(typeName) +
           " itself: it cannot be set";
}

const char* argKindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return "nothing";
    case ArgKind::Bool:
        return "bool";
    case ArgKind::Int:
        return "int";
    case ArgKind::Float:
        return "float";
    case ArgKind::String:
        return "string";
    case ArgKind::Object:
        return "object";
    case ArgKind::Asset:
        return "asset";
    }
    return "?";
}

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view opName) const {
    for (auto& o : ops)
        if (o.name == opName) return &o;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view opName, const Value& arg) const {
    // Between operations that both fit, the one earlier in ops wins. Without an accepts function
    // the argument's kind alone decides.
    for (auto& o : ops)
        if (o.name == opName && argFits(o.arg, arg.kind()) && (!o.accepts || o.accepts(arg))) return &o;
    return nullptr;
}

bool TypeInfo::isA(std::string_view typeName) const {
    // Looks only at this type's own list and does not follow the bases of its bases.
    return name == typeName || std::find(bases.begin(), bases.end(), typeName) != bases.end();
}

TypeRegistry& TypeRegistry::instance() {
    // Built at the first call, so static initialisers in different source files can register in
    // whatever order they run.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::add(std::string name) {
    auto [it, inserted] = types_.try_emplace(name, std::make_unique<TypeInfo>());
    assert(inserted && "a class registers once");
    // The map key took a copy of the name, so it can still be moved from here.
    it->second->name = std::move(name);
    return *it->second;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : types_)
        out.push_back(info.get());
    return out;
}

} // namespace engine
