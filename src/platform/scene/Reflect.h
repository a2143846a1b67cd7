#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/TypeRegistry.h"
#include "platform/scene/Codec.h"
#include "platform/scene/ComponentClass.h"
#include "platform/scene/Value.h"

namespace engine {

template <class A>
struct ArgOf;
template <>
struct ArgOf<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool from(const Value& v) { return v.asBool(); }
};
template <>
struct ArgOf<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int from(const Value& v) { return v.asInt(); }
};
template <>
struct ArgOf<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float from(const Value& v) { return v.asFloat(); }
};
template <>
struct ArgOf<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string from(const Value& v) { return v.asString(); }
};
template <>
struct ArgOf<Object*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Object* from(const Value& v) { return v.asObject(); }
};

// An operation that takes a transform is bound with an object path, like one that takes an object.
template <>
struct ArgOf<Transform*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Transform* from(const Value& v) {
        Object* o = v.asObject();
        return o ? &o->transform() : nullptr;
    }
};

// An asset argument: the operation receives the shared record itself (SetUIDetails with an Item).
template <class T>
struct ArgOf<std::shared_ptr<T>> {
    static_assert(std::is_base_of_v<Asset, T>, "operations take assets, not other shared objects");
    static constexpr ArgKind kind = ArgKind::Asset;
    static std::shared_ptr<T> from(const Value& v) { return std::dynamic_pointer_cast<T>(v.asAsset()); }
    static bool accepts(const Value& v) { return from(v) != nullptr; }
};

// A component argument: bound with the path of an object that carries one (Door.ShowMessage with
// the scene's UIManager); the loader refuses an object without it.
template <class T>
requires std::is_base_of_v<Component, T>
struct ArgOf<T> {
    static constexpr ArgKind kind = ArgKind::Object;
    static T* from(const Value& v) {
        Object* o = v.asObject();
        return o ? o->getComponent<T>() : nullptr;
    }
    static bool accepts(const Value& v) { return from(v) != nullptr; }
};

template <class T>
constexpr bool isArgType = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                           std::is_same_v<T, std::string>;

// Fills a TypeInfo from member pointers. Used inside each class's registration block.
template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Which of the frame's repeating steps a component class has, its own or one it inherits from
    // a class between it and Base (bit 0 the fixed step, 1 the per-frame step, 2 the after-update
    // step), worked out by the compiler from which class declares each. A friend of every component
    // class, so it sees their steps whatever their access.
    template <class Base>
    static constexpr unsigned char stepsOf() {
        unsigned char steps = 0;
        if constexpr (!std::is_same_v<decltype(&C::onFixedUpdate), void (Base::*)()>) steps |= 1;
        if constexpr (!std::is_same_v<decltype(&C::onUpdate), void (Base::*)()>) steps |= 2;
        if constexpr (!std::is_same_v<decltype(&C::onLateUpdate), void (Base::*)()>) steps |= 4;
        return steps;
    }

    template <class T, class Owner>
    TypeBuilder& field(const char* name, T Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>);
        FieldInfo f;
        f.name = name;
        f.typeName = Codec<T>::name;
        f.read = [member](void* self, const nlohmann::json& j, LoadContext& ctx) {
            Codec<T>::read(static_cast<C*>(self)->*member, j, ctx);
        };
        f.write = [member](const void* self) {
            return Codec<T>::write(static_cast<const C*>(self)->*member);
        };
        if constexpr (std::is_same_v<T, bool>)
            f.boolRef = [member](void* self) { return &(static_cast<C*>(self)->*member); };
        if constexpr (isArgType<T>) {
            f.assignKind = ArgOf<T>::kind;
            f.assign = [member](void* self, const Value& v) {
                static_cast<C*>(self)->*member = ArgOf<T>::from(v);
            };
        }
        replaceOrAdd(info_.fields, std::move(f));
        return *this;
    }

    // Runtime state the component keeps itself (a character's velocity, whether it is on the
    // ground): state dumps and the inspector show it, and a scene file that sets it is refused.
    template <class T, class Owner>
    TypeBuilder& readOnly(const char* name, T Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>);
        FieldInfo f;
        f.name = name;
        f.typeName = Codec<T>::name;
        f.readOnly = true;
        f.write = [member](const void* self) {
            return Codec<T>::write(static_cast<const C*>(self)->*member);
        };
        replaceOrAdd(info_.fields, std::move(f));
        return *this;
    }

    // The same for state behind a getter (whether a sound is playing).
    template <class T>
    TypeBuilder& readOnly(const char* name, T (C::*getter)() const) {
        FieldInfo f;
        f.name = name;
        f.typeName = Codec<T>::name;
        f.readOnly = true;
        f.write = [getter](const void* self) {
            return Codec<T>::write((static_cast<const C*>(self)->*getter)());
        };
        replaceOrAdd(info_.fields, std::move(f));
        return *this;
    }

    // A value behind a getter and a setter; a scene binding may call the setter by the name.
    // The pair may be the class's own or one it inherits.
    template <class T, class Owner>
    TypeBuilder& property(const char* name, T (Owner::*getter)() const, void (Owner::*setter)(T)) {
        static_assert(std::is_base_of_v<Owner, C>);
        FieldInfo f;
        f.name = name;
        f.typeName = Codec<T>::name;
        // Reads over the current value, as a field does, so a value given in part keeps the rest.
        f.read = [getter, setter](void* self, const nlohmann::json& j, LoadContext& ctx) {
            T v = (static_cast<const C*>(self)->*getter)();
            Codec<T>::read(v, j, ctx);
            (static_cast<C*>(self)->*setter)(v);
        };
        f.write = [getter](const void* self) {
            return Codec<T>::write((static_cast<const C*>(self)->*getter)());
        };
        if constexpr (isArgType<T>) {
            f.assignKind = ArgOf<T>::kind;
            f.assign = [setter](void* self, const Value& v) {
                (static_cast<C*>(self)->*setter)(ArgOf<T>::from(v));
            };
        }
        replaceOrAdd(info_.fields, std::move(f));
        return *this;
    }

    template <class Owner>
    TypeBuilder& op(const char* name, void (Owner::*fn)()) {
        static_assert(std::is_base_of_v<Owner, C>);
        OpInfo o;
        o.name = name;
        o.call = [fn](void* self, const Value&) { (static_cast<C*>(self)->*fn)(); };
        replaceOrAdd(info_.ops, std::move(o));
        return *this;
    }

    template <class Owner, class A>
    TypeBuilder& op(const char* name, void (Owner::*fn)(A)) {
        static_assert(std::is_base_of_v<Owner, C>);
        using Arg = std::remove_cvref_t<A>;
        OpInfo o;
        o.name = name;
        o.arg = ArgOf<Arg>::kind;
        if constexpr (std::is_base_of_v<Component, Arg>) {
            o.assetType = Arg::staticType().name;
            o.accepts = &ArgOf<Arg>::accepts;
            o.call = [fn](void* self, const Value& v) {
                if (Arg* given = ArgOf<Arg>::from(v)) (static_cast<C*>(self)->*fn)(*given);
            };
        } else {
            if constexpr (ArgOf<Arg>::kind == ArgKind::Asset) {
                using AssetT = typename Arg::element_type;
                if constexpr (requires { AssetT::recordType(); }) o.assetType = AssetT::recordType().name;
                o.accepts = &ArgOf<Arg>::accepts;
            }
            o.call = [fn](void* self, const Value& v) { (static_cast<C*>(self)->*fn)(ArgOf<Arg>::from(v)); };
        }
        replaceOrAdd(info_.ops, std::move(o));
        return *this;
    }

    // Takes over the fields and operations of a registered base class.
    template <class B>
    TypeBuilder& inherit() {
        static_assert(std::is_base_of_v<B, C>);
        const TypeInfo& base = B::staticType();
        info_.bases.push_back(base.name);
        for (auto& b : base.bases)
            info_.bases.push_back(b);
        for (const FieldInfo& bf : base.fields) {
            FieldInfo f = bf;
            auto up = [](void* self) -> void* { return static_cast<B*>(static_cast<C*>(self)); };
            auto upc = [](const void* self) -> const void* {
                return static_cast<const B*>(static_cast<const C*>(self));
            };
            if (bf.read)
                f.read = [r = bf.read, up](void* self, const nlohmann::json& j, LoadContext& ctx) {
                    r(up(self), j, ctx);
                };
            f.write = [w = bf.write, upc](const void* self) { return w(upc(self)); };
            if (bf.boolRef) f.boolRef = [g = bf.boolRef, up](void* self) { return g(up(self)); };
            if (bf.assign) f.assign = [a = bf.assign, up](void* self, const Value& v) { a(up(self), v); };
            replaceOrAdd(info_.fields, std::move(f));
        }
        for (const OpInfo& bo : base.ops) {
            OpInfo o = bo;
            o.call = [c = bo.call](void* self, const Value& v) {
                c(static_cast<B*>(static_cast<C*>(self)), v);
            };
            replaceOrAdd(info_.ops, std::move(o));
        }
        return *this;
    }

private:
    // A derived class's field or operation replaces its base's of the same name (and, for
    // operations, the same kind of argument); operations that differ in argument sit side by side.
    static bool same(const FieldInfo& a, const FieldInfo& b) { return a.name == b.name; }
    static bool same(const OpInfo& a, const OpInfo& b) {
        return a.name == b.name && a.arg == b.arg && a.assetType == b.assetType;
    }
    template <class E>
    static void replaceOrAdd(std::vector<E>& list, E item) {
        for (auto& e : list)
            if (same(e, item)) {
                e = std::move(item);
                return;
            }
        list.push_back(std::move(item));
    }
    TypeInfo& info_;
};

class Component;

template <class C>
const TypeInfo& defineComponentType(const char* name, void (*reflect)(TypeBuilder<C>&)) {
    TypeInfo& info = TypeRegistry::instance().add(name);
    if constexpr (!std::is_abstract_v<C>) info.create = [] { return makeComponent<C>(); };
    info.cast = [](Component* c) -> void* { return dynamic_cast<C*>(c); };
    TypeBuilder<C> b(info);
    reflect(b);
    return info;
}

template <class C>
const TypeInfo& defineRecordType(const char* name, void (*reflect)(TypeBuilder<C>&));

} // namespace engine

// In the body of a registered class with a virtual type() (components, animator state hooks).
#define GRIP_REFLECTED(Class)                                                                                \
public:                                                                                                      \
    static const ::engine::TypeInfo& staticType();                                                           \
    const ::engine::TypeInfo& type() const override {                                                        \
        return staticType();                                                                                 \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    static void reflect(::engine::TypeBuilder<Class>& b);                                                    \
    friend class ::engine::TypeBuilder<Class>;                                                               \
                                                                                                             \
public:

// In its .cpp, with the function that files it away (defineComponentType, defineStateHookType),
// followed by the block that lists fields and operations with `b`.
#define GRIP_DEFINE_TYPE(Class, define)                                                                      \
    const ::engine::TypeInfo& Class::staticType() {                                                          \
        static const ::engine::TypeInfo& info = define<Class>(#Class, &Class::reflect);                      \
        return info;                                                                                         \
    }                                                                                                        \
    namespace {                                                                                              \
    [[maybe_unused]] const bool gripRegistered##Class = (Class::staticType(), true);                         \
    }                                                                                                        \
    void Class::reflect([[maybe_unused]] ::engine::TypeBuilder<Class>& b)

// In a component's class body, and in its .cpp before the block of fields and operations.
#define GRIP_COMPONENT(Class) GRIP_REFLECTED(Class)
#define GRIP_REGISTER(Class) GRIP_DEFINE_TYPE(Class, ::engine::defineComponentType)

// In a data record's body (a plain struct read field by field; may also be an Asset).
#define GRIP_RECORD(Class)                                                                                   \
public:                                                                                                      \
    static const ::engine::TypeInfo& recordType();                                                           \
    static void reflect(::engine::TypeBuilder<Class>& b);

#define GRIP_REGISTER_RECORD(Class)                                                                          \
    const ::engine::TypeInfo& Class::recordType() {                                                          \
        static const ::engine::TypeInfo& info = ::engine::defineRecordType<Class>(#Class, &Class::reflect);  \
        return info;                                                                                         \
    }                                                                                                        \
    namespace {                                                                                              \
    [[maybe_unused]] const bool gripRegistered##Class = (Class::recordType(), true);                         \
    }                                                                                                        \
    void Class::reflect([[maybe_unused]] ::engine::TypeBuilder<Class>& b)

namespace engine {
template <class C>
const TypeInfo& defineRecordType(const char* name, void (*reflect)(TypeBuilder<C>&)) {
    TypeInfo& info = TypeRegistry::instance().add(name);
    info.isRecord = true;
    TypeBuilder<C> b(info);
    reflect(b);
    if constexpr (std::is_base_of_v<Asset, C>) {
        // A record that is an asset is shared by id; its fields are read once every asset exists.
        AssetType type;
        type.create = [](const nlohmann::json&, LoadContext&) {
            return std::shared_ptr<Asset>(std::make_shared<C>());
        };
        type.fill = [&info](Asset& a, const nlohmann::json& entry, LoadContext& ctx) {
            readRecord(info, static_cast<C*>(&a), entry, ctx);
        };
        AssetTypes::add(name, std::move(type));
    }
    return info;
}
} // namespace engine
