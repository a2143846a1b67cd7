/*
 * Chooses at compile time how a field's C++ type is read from scene JSON and written back. Each
 * specialisation of Codec gives a name for the type, a read that throws LoadError on JSON that
 * does not fit, and a write. Lists and records call the codecs of what they hold, so nested types
 * work without code of their own, while references and assets are looked up through the
 * LoadContext handed down with each read. The general template is only declared, so using a field
 * type without a codec fails to compile.
 */
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"

namespace engine {

class Scene;

// What a field reader needs: the scene being built, its assets, and the object whose component
// is being read (paths starting with "." or ".." are relative to it, so prefabs can refer to
// their own parts).
struct LoadContext {
    Scene& scene;
    // Not owned. While it is null, every asset lookup fails.
    const AssetTable* assets = nullptr;
    // Where relative paths start. While it is null they fail, and paths looked up from the scene
    // still work.
    Object* self = nullptr;

    Object& resolve(const std::string& path) const;
    std::shared_ptr<Asset> asset(const std::string& id) const;
};

std::string jsonTypeName(const nlohmann::json& j);

// How one C++ type of field reads from and writes to scene JSON. Specialised below for the
// engine's field types; records registered with the type registry read as objects of fields.
template <class T, class Enable = void>
struct Codec;

// Strict: 0 and 1 are numbers in JSON and are refused.
template <>
struct Codec<bool> {
    static constexpr const char* name = "bool";
    static void read(bool& out, const nlohmann::json& j, LoadContext&) {
        if (!j.is_boolean()) throw LoadError("expected true or false, got " + jsonTypeName(j));
        out = j.get<bool>();
    }
    static nlohmann::json write(const bool& v) { return v; }
};

// Goes by how the number is written: 3 is read, while 3.0 is a floating-point value to the parser
// and is refused.
template <>
struct Codec<int> {
    static constexpr const char* name = "int";
    static void read(int& out, const nlohmann::json& j, LoadContext&) {
        if (!j.is_number_integer()) throw LoadError("expected a whole number, got " + jsonTypeName(j));
        // Read wide first, so that the range can be tested before narrowing: 3000000000 is above
        // the int limit of 2147483647 and throws instead of wrapping.
        auto v = j.get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            throw LoadError("number " + std::to_string(v) + " is out of range");
        out = static_cast<int>(v);
    }
    static nlohmann::json write(const int& v) { return v; }
};

// A JSON number as a float; one beyond the float range is an error, not infinity.
float floatFrom(const nlohmann::json& j);

template <>
struct Codec<float> {
    static constexpr const char* name = "float";
    static void read(float& out, const nlohmann::json& j, LoadContext&) {
        if (!j.is_number()) throw LoadError("expected a number, got " + jsonTypeName(j));
        out = floatFrom(j);
    }
    static nlohmann::json write(const float& v) { return v; }
};

// Gives the same type name as Codec<float>, but takes the value at full precision, without
// floatFrom's narrowing to the float range.
template <>
struct Codec<double> {
    static constexpr const char* name = "float";
    static void read(double& out, const nlohmann::json& j, LoadContext&) {
        if (!j.is_number()) throw LoadError("expected a number, got " + jsonTypeName(j));
        out = j.get<double>();
    }
    static nlohmann::json write(const double& v) { return v; }
};

template <>
struct Codec<std::string> {
    static constexpr const char* name = "string";
    static void read(std::string& out, const nlohmann::json& j, LoadContext&) {
        if (!j.is_string()) throw LoadError("expected a string, got " + jsonTypeName(j));
        out = j.get<std::string>();
    }
    static nlohmann::json write(const std::string& v) { return v; }
};

// out must have room for count floats in a row. The list may be shorter than that, down to
// minCount.
void readFloats(float* out, int minCount, int count, const nlohmann::json& j);

// Passing &out.x as an array relies on glm keeping a vector's components next to each other; the
// vec3 and vec4 codecs do the same.
template <>
struct Codec<glm::vec2> {
    static constexpr const char* name = "vec2";
    static void read(glm::vec2& out, const nlohmann::json& j, LoadContext&) { readFloats(&out.x, 2, 2, j); }
    static nlohmann::json write(const glm::vec2& v) { return {v.x, v.y}; }
};

template <>
struct Codec<glm::vec3> {
    static constexpr const char* name = "vec3";
    static void read(glm::vec3& out, const nlohmann::json& j, LoadContext&) { readFloats(&out.x, 3, 3, j); }
    static nlohmann::json write(const glm::vec3& v) { return {v.x, v.y, v.z}; }
};

// Also colours: [r, g, b] reads with alpha 1.
template <>
struct Codec<glm::vec4> {
    static constexpr const char* name = "vec4";
    static void read(glm::vec4& out, const nlohmann::json& j, LoadContext&) {
        // Set before the read, because a list of three numbers leaves w untouched.
        out.w = 1.0f;
        readFloats(&out.x, 3, 4, j);
    }
    static nlohmann::json write(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

// A list of layer names; an unknown name or a repeated one is an error.
template <>
struct Codec<LayerMask> {
    static constexpr const char* name = "layers";
    static void read(LayerMask& out, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::json write(const LayerMask& v);
};

// JSON null stands for an empty reference in both directions, here and in the other reference and
// asset codecs.
template <>
struct Codec<Ref<Object>> {
    static constexpr const char* name = "object";
    static void read(Ref<Object>& out, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::json write(const Ref<Object>& v);
};

template <>
struct Codec<Ref<Transform>> {
    static constexpr const char* name = "transform";
    static void read(Ref<Transform>& out, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::json write(const Ref<Transform>& v);
};

// A component (or interface) by object: "/Path/To/Object" takes the first component of the
// field's type there; {"object": path, "type": "ClassName"} names the class.
Component& resolveComponent(const nlohmann::json& j, LoadContext& ctx,
                            const std::function<bool(Component&)>& fits);

// Covers references to component classes and to interfaces that components implement. The
// condition keeps out Object and Transform, which are found by path alone and have their own
// codecs above.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<!std::is_same_v<T, Object> && !std::is_same_v<T, Transform>>> {
    static constexpr const char* name = "component";
    static void read(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        // The test is the same cast as the one below, so a component that comes back is sure to
        // convert to T. Being a dynamic_cast, it also finds an interface that does not derive from
        // Component.
        Component& c = resolveComponent(j, ctx, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; });
        out.reset(dynamic_cast<T*>(&c));
    }
    // Defined below, once componentPath is declared. Code that uses it needs the full definitions
    // of both T and Component for the cast.
    static nlohmann::json write(const Ref<T>& v);
};

nlohmann::json componentPath(const Component* c);

template <class T>
nlohmann::json
Codec<Ref<T>, std::enable_if_t<!std::is_same_v<T, Object> && !std::is_same_v<T, Transform>>>::write(
    const Ref<T>& v) {
    T* p = v.get();
    if (!p) return nullptr;
    // T may be an interface, so the cast looks for the component behind it. If there is none it
    // gives null, and componentPath writes JSON null.
    return componentPath(dynamic_cast<const Component*>(p));
}

// Fields that name the same id share one asset object, not copies of it. T must be a complete type
// where this is used, or the test for deriving from Asset cannot be made.
template <class T>
struct Codec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static constexpr const char* name = "asset";
    static void read(std::shared_ptr<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_string()) throw LoadError("expected an asset id, got " + jsonTypeName(j));
        auto a = ctx.asset(j.get<std::string>());
        // The id was found, so a null here means an asset of another kind. The message gives that
        // asset's typeName, to show which kind the id stands for.
        out = std::dynamic_pointer_cast<T>(a);
        if (!out)
            throw LoadError("asset \"" + j.get<std::string>() + "\" is a " + a->typeName +
                            ", not what this field holds");
    }
    static nlohmann::json write(const std::shared_ptr<T>& v) {
        return v ? nlohmann::json(v->id) : nlohmann::json();
    }
};

// Items are made empty first and then read in place, so T must be default-constructible, and JSON
// null is refused: an empty list is written as [].
template <class T>
struct Codec<std::vector<T>> {
    static constexpr const char* name = "list";
    static void read(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) throw LoadError("expected a list, got " + jsonTypeName(j));
        std::vector<T> items(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                Codec<T>::read(items[i], j[i], ctx);
            } catch (const LoadError& e) {
                // Counts from 0, and goes in front of the item's own message, so errors in nested
                // lists show each index on the way down.
                throw LoadError("item " + std::to_string(i) + ": " + e.what());
            }
        }
        // Replaces the old list rather than adding to it, and only once every item has been read,
        // so a failed read leaves out unchanged.
        out = std::move(items);
    }
    static nlohmann::json write(const std::vector<T>& v) {
        auto a = nlohmann::json::array();
        for (auto& x : v)
            a.push_back(Codec<T>::write(x));
        return a;
    }
};

// Records: plain structs registered with GRIP_RECORD, read field by field.
void readRecord(const TypeInfo& type, void* self, const nlohmann::json& j, LoadContext& ctx);
nlohmann::json writeRecord(const TypeInfo& type, const void* self);

// Chosen for a type that has a static recordType(). That function must describe T itself, because
// the address goes on as a void pointer and nothing later can check it.
template <class T>
struct Codec<T, std::void_t<decltype(&T::recordType)>> {
    static constexpr const char* name = "record";
    // Fields the JSON leaves out keep what out held; for an item of a list, that is the value a
    // new T starts with.
    static void read(T& out, const nlohmann::json& j, LoadContext& ctx) {
        readRecord(T::recordType(), &out, j, ctx);
    }
    static nlohmann::json write(const T& v) { return writeRecord(T::recordType(), &v); }
};

} // namespace engine
