#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
struct Value;
struct LoadContext;

// Thrown inside the scene loader when a value cannot be read; the loader adds the file, the
// object path and the field before it reports the problem.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Why a read-only field cannot be set: "m_Velocity is runtime state, kept by PlayerMotor itself: it cannot be
// set".
std::string readOnlyRefusal(std::string_view typeName, std::string_view fieldName);

enum class ArgKind { None, Bool, Int, Float, String, Object, Asset };
const char* argKindName(ArgKind kind);

// One field of a registered class: how the scene loader reads it, how state dumps and the
// inspector show it, and how a scene binding may set it.
struct FieldInfo {
    std::string name;
    std::string typeName;
    // Runtime state the class keeps itself (a character's velocity): dumped and shown, but with no
    // read and no assign, so neither a scene file nor a script nor a binding can set it.
    bool readOnly = false;
    std::function<void(void* self, const nlohmann::json& value, LoadContext& ctx)> read;
    std::function<nlohmann::json(const void* self)> write;
    // Set only for bool fields: the inspector flips the game's request flags through it.
    std::function<bool*(void* self)> boolRef;
    // Set for fields a scene binding may assign from a constant argument.
    ArgKind assignKind = ArgKind::None;
    std::function<void(void* self, const Value& arg)> assign;
};

// An operation that a scene binding may call, or a delayed call may name.
// Several operations may share a name when their arguments differ (SetUIDetails with a text or
// with an item); a binding picks the one its constant fits.
struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // Asset and component arguments only: the asset kind or component class the operation takes,
    // and whether a given asset is one (or a given object carries one).
    std::string assetType;
    std::function<bool(const Value& arg)> accepts;
    std::function<void(void* self, const Value& arg)> call;
};

// What the engine knows of a component class or a data record, by its name in scene files.
struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<std::string> bases;
    // Components only: make a fresh instance, and see a component as this class.
    std::function<std::unique_ptr<Component>()> create;
    std::function<void*(Component*)> cast;
    // Records only: the size-independent way to make and fill one (records are values).
    bool isRecord = false;

    const FieldInfo* field(std::string_view fieldName) const;
    // The first operation of that name; with a constant, the first one that constant fits.
    const OpInfo* op(std::string_view opName) const;
    const OpInfo* op(std::string_view opName, const Value& arg) const;
    bool isA(std::string_view typeName) const;
};

// Every registered class, by name. Classes register once, next to their definitions, from
// static initialisers; lookups happen when scenes load and when operations are called by name.
class TypeRegistry {
public:
    static TypeRegistry& instance();

    TypeInfo& add(std::string name);
    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
};

} // namespace engine
