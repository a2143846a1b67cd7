#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/scene/ComponentClass.h"
#include "platform/scene/Transform.h"

namespace engine {

class Component;
class Scene;
class Collider;
struct Collision;
struct ControllerHit;
struct TypeInfo;

// A scene object: a name, a tag, a layer, an active flag, a transform and its components.
// The scene owns objects; everything else holds them through Ref handles.
class Object {
public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Enable and disable steps of the components below run at once, also in the middle of a frame.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }
    Lifetime& lifetime() { return lifetime_; }
    const Lifetime& lifetime() const { return lifetime_; }
    // "/Root/Child/Grandchild": how scene files and state dumps name this object.
    std::string path() const;
    bool destroyRequested() const { return destroyRequested_; }

    Object* parentObject() const;
    Object* child(std::string_view pathBelow) const;
    std::vector<Object*> childObjects() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lookups by class (or by an interface the component implements) cost an index per component,
    // never a run-time cast; see ComponentClass.h.
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first in scene order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const Object& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&](const Object& o) {
            for (auto& c : o.components_)
                if (auto* t = componentAs<T>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parentObject())
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    // Attaching at run time: the creation and enable steps run at once when the object is
    // active, and the start step before the component's first frame.
    template <class T>
    T& addComponent() {
        std::unique_ptr<Component> owned = makeComponent<T>();
        T& ref = static_cast<T&>(*owned);
        attach(std::move(owned));
        return ref;
    }
    Component& addComponent(const TypeInfo& type);
    // The first component that is of the registered class `typeName` or derives from it.
    Component* componentOfType(std::string_view typeName) const;

    // Physics delivers its entries here: each enabled component of an active object hears it.
    void sendTriggerEnter(Collider& other);
    void sendCollisionEnter(const Collision& collision);
    void sendControllerHit(const ControllerHit& hit);

    // Walks this object and its descendants depth first; the visitor returns false to stop.
    template <class F>
    bool visit(bool includeInactive, F&& visitor) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visitor(*this)) return false;
        for (Transform* c : transform_.children())
            if (!c->object().visit(includeInactive, visitor)) return false;
        return true;
    }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    void attach(std::unique_ptr<Component> component);
    void onParentChanged();
    void refreshActive();
    // Whether any of its components is part of the screen UI's layout (Component::shapesLayout).
    bool shapesLayout() const;

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Lifetime lifetime_;
};

} // namespace engine
