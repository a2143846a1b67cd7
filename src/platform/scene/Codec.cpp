/*
 * Turns scene JSON into field values and back where that takes the scene, its assets or the type
 * registry. A record's fields are read one by one by their own readers, which check the JSON's
 * kind and then look up objects, components, assets or layers through the LoadContext. What does
 * not fit throws LoadError, and readRecord puts the field's name in front as the error passes
 * through it. Writers get no context: they take paths and names from the values themselves.
 */
#include "platform/scene/Codec.h"

#include <cmath>

#include "platform/core/JsonNumber.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace engine {

std::string jsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "true/false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "a whole number";
    case nlohmann::json::value_t::number_float:
        return "a number";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "a list";
    case nlohmann::json::value_t::object:
        return "an object";
    // Kinds a scene file's text does not normally give, such as a discarded value.
    default:
        return "something else";
    }
}

// Callers check first that j is a number, because an empty result from jsonFloat is reported as a
// range error.
float floatFrom(const nlohmann::json& j) {
    if (auto v = jsonFloat(j)) return *v;
    throw LoadError("number " + j.dump() + " is out of range");
}

// Takes from minCount to count numbers. A vec4 passes 3 and 4, so a list of two fails with
// "expected a list of 3 or 4 numbers, got a list". Places the list does not reach keep what out
// held.
void readFloats(float* out, int minCount, int count, const nlohmann::json& j) {
    if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > count)
        throw LoadError("expected a list of " +
                        (minCount == count ? std::to_string(count)
                                           : std::to_string(minCount) + " or " + std::to_string(count)) +
                        " numbers, got " + jsonTypeName(j));
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number())
            throw LoadError("expected numbers, item " + std::to_string(i) + " is " + jsonTypeName(j[i]));
        out[i] = floatFrom(j[i]);
    }
}

// Each leading "../" climbs one parent and the rest goes to child(): from /A/B/C, "../../Door"
// climbs to B, then to A, and looks for Door there. A path without such a start is looked up in
// the whole scene.
Object& LoadContext::resolve(const std::string& path) const {
    Object* found = nullptr;
    if (path == ".") {
        found = self;
    } else if (path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0) {
        found = self;
        std::string_view rest = path;
        // A null parent, or no self to start from, ends the climb and is reported below as a
        // missing object.
        while (found && rest.rfind("../", 0) == 0) {
            found = found->parentObject();
            rest.remove_prefix(3);
        }
        if (rest.rfind("./", 0) == 0) rest.remove_prefix(2);
        // With nothing left after the climb, as in "../", the object reached is the answer.
        if (found && !rest.empty()) found = found->child(rest);
    } else {
        found = scene.find(path);
    }
    if (!found) throw LoadError("no object at \"" + path + "\"");
    return *found;
}

// A context without an asset table fails the same way as an unknown id.
std::shared_ptr<Asset> LoadContext::asset(const std::string& id) const {
    if (assets) {
        auto it = assets->find(id);
        if (it != assets->end()) return it->second;
    }
    throw LoadError("no asset \"" + id + "\"");
}

// The mask is built aside and assigned last, so a bad list leaves out as it was. Layers at indices
// 0 and 3 set 1 and 8, which makes 9.
void Codec<LayerMask>::read(LayerMask& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) throw LoadError("a layer mask is a list of layer names, got " + jsonTypeName(j));
    const Layers& layers = ctx.scene.layers();
    LayerMask mask;
    // The mask points at the scene's layer table so that write can name its bits; the table has to
    // live as long as that pointer is used.
    mask.names = &layers;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_string())
            throw LoadError("item " + std::to_string(i) + ": expected a layer name, got " +
                            jsonTypeName(j[i]));
        std::string name = j[i].get<std::string>();
        auto layer = layers.index(name);
        if (!layer) throw LoadError("item " + std::to_string(i) + ": " + Layers::unknown(name));
        if (mask.contains(*layer))
            throw LoadError("item " + std::to_string(i) + ": \"" + name + "\" is listed twice");
        mask.value |= 1u << *layer;
    }
    out = mask;
}

// Goes through the bits from index 0 up, so the list comes out in layer order, not in the order it
// was read. A bit with no name to give is written as its index.
nlohmann::json Codec<LayerMask>::write(const LayerMask& v) {
    auto a = nlohmann::json::array();
    for (int i = 0; i < Layers::count; ++i) {
        if (!v.contains(i)) continue;
        if (v.names && !v.names->name(i).empty())
            a.push_back(v.names->name(i));
        else
            a.push_back(i);
    }
    return a;
}

// The path is resolved at once, so the target must already exist when the field is read.
void Codec<Ref<Object>>::read(Ref<Object>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) throw LoadError("expected an object path, got " + jsonTypeName(j));
    out.reset(&ctx.resolve(j.get<std::string>()));
}

nlohmann::json Codec<Ref<Object>>::write(const Ref<Object>& v) {
    return v ? nlohmann::json(v->path()) : nlohmann::json();
}

// The file names the object, and the reference is set to that object's transform.
void Codec<Ref<Transform>>::read(Ref<Transform>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) throw LoadError("expected an object path, got " + jsonTypeName(j));
    out.reset(&ctx.resolve(j.get<std::string>()).transform());
}

nlohmann::json Codec<Ref<Transform>>::write(const Ref<Transform>& v) {
    return v ? nlohmann::json(v->object().path()) : nlohmann::json();
}

// Returns the first component, in the object's own order, that passes both tests: the class named
// in the JSON, if there is one, then fits, which stands for the field's type.
Component& resolveComponent(const nlohmann::json& j, LoadContext& ctx,
                            const std::function<bool(Component&)>& fits) {
    std::string path;
    std::string typeName;
    if (j.is_string()) {
        path = j.get<std::string>();
    } else if (j.is_object() && j.contains("object") && j["object"].is_string()) {
        path = j["object"].get<std::string>();
        if (j.contains("type")) {
            if (!j["type"].is_string()) throw LoadError("\"type\" must be a class name");
            typeName = j["type"].get<std::string>();
            // Checked before the search, so that a misspelt class gets its own message instead of
            // looking like a component the object lacks.
            if (!TypeRegistry::instance().find(typeName))
                throw LoadError("unknown class \"" + typeName + "\"");
        }
    } else {
        throw LoadError("expected an object path or {\"object\": path, \"type\": class}, got " +
                        jsonTypeName(j));
    }
    Object& o = ctx.resolve(path);
    for (auto& c : o.components()) {
        if (!typeName.empty() && !c->type().isA(typeName)) continue;
        if (fits(*c)) return *c;
    }
    throw LoadError(o.path() + " has no component " +
                    (typeName.empty() ? "of the kind this field holds" : typeName + " that fits this field"));
}

// Gives the object form that resolveComponent reads, with the component's own class rather than
// the field's type, which may be a base or an interface.
nlohmann::json componentPath(const Component* c) {
    if (!c) return nullptr;
    return nlohmann::json{{"object", c->object().path()}, {"type", c->type().name}};
}

// Sets only the fields the JSON names; the others keep what they held. self must point to an
// object of exactly the type described, since the field readers get it as a bare void pointer.
void readRecord(const TypeInfo& type, void* self, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object())
        throw LoadError("a " + type.name + " is written as an object of fields, got " + jsonTypeName(j));
    for (auto& [key, value] : j.items()) {
        // An asset entry names its kind with "type"; a record field of that name still reads.
        if (key == "type" && !type.field("type")) continue;
        const FieldInfo* f = type.field(key);
        if (!f) throw LoadError(type.name + " has no field \"" + key + "\"");
        if (f->readOnly) throw LoadError(readOnlyRefusal(type.name, key));
        try {
            f->read(self, value, ctx);
        } catch (const LoadError& e) {
            // Each level adds its own part, so a bad value deep down reads like "waves: item 2:
            // delay: expected a number, got a string".
            throw LoadError(key + ": " + e.what());
        }
    }
}

// Whatever order the fields were registered in, the JSON lists them sorted by name, as
// nlohmann::json keeps its objects.
nlohmann::json writeRecord(const TypeInfo& type, const void* self) {
    nlohmann::json out = nlohmann::json::object();
    for (auto& f : type.fields)
        out[f.name] = f.write(self);
    return out;
}

} // namespace engine
