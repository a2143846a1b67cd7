#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>

#include "platform/core/Lifetime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/ComponentPool.h"
#include "platform/scene/EventHook.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Routine.h"

namespace engine {

class Scene;
class Log;
class Random;
class Settings;
class Collider;
struct Collision;
struct ControllerHit;

// The base of every behaviour in a scene. The frame calls the steps below at fixed moments;
// the order is written down once, in Scene.h. A component belongs to exactly one object.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual const TypeInfo& type() const = 0;
    // What it is to the screen UI's layout (a rectangle, canvas, panel group, graphic or button), if
    // anything. The coming, going and switching on or off of one that is, and of its object, lay the
    // UI out again; nothing else does: a door opening in the level is no change to the screen.
    enum class LayoutPart : unsigned char { None, Rect, Canvas, Group, Graphic, Button };
    virtual LayoutPart layoutPart() const { return LayoutPart::None; }
    bool shapesLayout() const { return layoutPart() != LayoutPart::None; }

    // Components live in their classes' pools (ComponentPool), also those made with a plain new.
    static void* operator new(std::size_t size) { return ComponentPool::allocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept {
        ComponentPool::release(memory, size);
    }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* memory, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(memory, align);
    }

    Object& object() const { return *object_; }
    // False only while a component is being made, before it joins its object.
    bool attached() const { return object_ != nullptr; }
    Transform& transform() const { return object_->transform(); }
    Scene& scene() const { return object_->scene(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    Lifetime& lifetime() { return lifetime_; }
    const Lifetime& lifetime() const { return lifetime_; }

    Log& log() const;
    Random& random() const;
    Settings& settings() const;
    double time() const;
    float deltaTime() const;
    float fixedDeltaTime() const;

    int startRoutine(Routine routine);
    void stopRoutine(int id);
    void stopAllRoutines();

    // Delayed calls name one of the class's registered operations.
    void invoke(std::string_view name, double delay);
    void invokeRepeating(std::string_view name, double firstDelay, double interval);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;
    bool isInvoking() const;

    template <class T>
    T* getComponent() const {
        return object_->getComponent<T>();
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        return object_->getComponentInChildren<T>(includeInactive);
    }

protected:
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    // The frame calls each of these three only for classes that override it (or inherit an
    // override), known when the class is compiled, so it pays only for behaviours that have the
    // step. An override may call the base version.
    virtual void onFixedUpdate() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onControllerHit(const ControllerHit&) {}
    virtual void onDestroy() {}

    // While the scene is paused only components that ask for it take their per-frame and
    // after-update steps (the pause panel, the back button); the game's own behaviours wait.
    void setRunsWhilePaused(bool on) { runsWhilePaused_ = on; }

private:
    friend class Object;
    friend class Scene;
    template <class T>
    friend T* componentAs(Component* component);
    template <class C>
    friend std::unique_ptr<Component> makeComponent();
    // Brings the creation, enable and disable steps in line with the enabled flag and the
    // object's active state.
    void refreshLive();

    // The repeating steps the class has (TypeBuilder::stepsOf).
    static constexpr unsigned char kFixedStep = 1, kUpdateStep = 2, kLateStep = 4;

    Object* object_ = nullptr;
    ComponentClass* class_ = nullptr;
    unsigned char steps_ = kFixedStep | kUpdateStep | kLateStep;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool queuedForStart_ = false;
    bool destroyRequested_ = false;
    bool runsWhilePaused_ = false;
    Lifetime lifetime_;
};

template <class T>
T* componentAs(Component* component) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<Plain, Component>) {
        return component;
    } else {
        if (!component) return nullptr;
        ComponentClass* row = component->class_;
        if (!row) return dynamic_cast<T*>(component);
        const std::size_t column = ComponentClass::column<Plain>();
        std::ptrdiff_t offset = row->offset(column);
        if (offset == ComponentClass::kUnknown) {
            T* found = dynamic_cast<T*>(component);
            offset = found ? reinterpret_cast<const char*>(found) - reinterpret_cast<const char*>(component)
                           : ComponentClass::kAbsent;
            row->remember(column, offset);
            return found;
        }
        if (offset == ComponentClass::kAbsent) return nullptr;
        if constexpr (std::is_base_of_v<Component, Plain>)
            return static_cast<T*>(component);
        else
            return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
    }
}

template <class C>
std::unique_ptr<Component> makeComponent() {
    std::unique_ptr<Component> made;
    if constexpr (ComponentPool::kPooled && sizeof(C) <= ComponentPool::kLargest &&
                  alignof(C) <= alignof(std::max_align_t)) {
        // In the class's own pool, next to the components of its class made before it.
        void* memory = ComponentPool::of<C>().allocate();
        try {
            made.reset(::new (memory) C());
        } catch (...) {
            ComponentPool::release(memory, sizeof(C));
            throw;
        }
    } else {
        made = std::make_unique<C>();
    }
    made->class_ = &ComponentClass::of<C>();
    made->steps_ = TypeBuilder<C>::template stepsOf<Component>();
    return made;
}

} // namespace engine
