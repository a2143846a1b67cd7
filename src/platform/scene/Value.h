/*
 * Holds one constant of several possible kinds, with the variant's index serving as its kind. The
 * as... readers never throw on a wrong kind but answer with false, zero, an empty string or null,
 * and only the two number readers convert.
 */
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "platform/core/TypeRegistry.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"

namespace engine {

// The constant argument of a scene binding, or of an operation called by name.
struct Value {
    // The order must match ArgKind's values, because kind() casts the index straight to it.
    std::variant<std::monostate, bool, int, float, std::string, Ref<Object>, std::shared_ptr<Asset>> v;

    Value() = default;
    Value(bool b) : v(b) {}
    Value(int i) : v(i) {}
    Value(float f) : v(f) {}
    Value(std::string s) : v(std::move(s)) {}
    // Without this overload a string literal would turn into a bool, which C++ prefers over
    // building a std::string.
    Value(const char* s) : v(std::string(s)) {}
    Value(Object* o) : v(Ref<Object>(o)) {}
    Value(std::shared_ptr<Asset> a) : v(std::move(a)) {}

    ArgKind kind() const { return static_cast<ArgKind>(v.index()); }
    bool asBool() const { return kind() == ArgKind::Bool ? std::get<bool>(v) : false; }
    int asInt() const;
    float asFloat() const;
    std::string asString() const {
        return kind() == ArgKind::String ? std::get<std::string>(v) : std::string();
    }
    // Can be null even for the Object kind, once the object is gone.
    Object* asObject() const { return kind() == ArgKind::Object ? std::get<Ref<Object>>(v).get() : nullptr; }
    const std::shared_ptr<Asset>& asAsset() const {
        // Returned by reference, so the empty answer has to outlive the call.
        static const std::shared_ptr<Asset> none;
        return kind() == ArgKind::Asset ? std::get<std::shared_ptr<Asset>>(v) : none;
    }
};

// Whether a constant of kind `given` may be passed where `wanted` is expected (ints widen to floats).
inline bool argFits(ArgKind wanted, ArgKind given) {
    // One way only: a float is refused for an int, although asInt() would cut 2.9 to 2.
    return wanted == given || (wanted == ArgKind::Float && given == ArgKind::Int);
}

inline int Value::asInt() const {
    if (kind() == ArgKind::Int) return std::get<int>(v);
    if (kind() == ArgKind::Float) return static_cast<int>(std::get<float>(v));
    return 0;
}

inline float Value::asFloat() const {
    if (kind() == ArgKind::Float) return std::get<float>(v);
    if (kind() == ArgKind::Int) return static_cast<float>(std::get<int>(v));
    return 0.0f;
}

} // namespace engine
