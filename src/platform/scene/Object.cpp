/*
 * Keeps an object's state consistent and passes changes on to its scene, components and children.
 * Activity flows downward: setActive and onParentChanged both end in refreshActive, which
 * recomputes the cached activeInHierarchy_ and descends only where it changed. Components may
 * alter the object while they are being called, so the loops that call them go by index.
 */
#include "platform/scene/Object.h"

#include <cassert>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace engine {

Object::Object(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {
}

Object::~Object() {
    // Runs before the members are destroyed, so the lifetime has ended by the time the components
    // go.
    lifetime_.end();
}

void Object::setLayer(int layer) {
    // Layers run from 0 to 31; a value outside is ignored and the old layer stays.
    if (layer < 0 || layer >= 32 || layer == layer_) return;
    layer_ = layer;
    transform_.tellWatcher();
}

void Object::setTag(std::string tag) {
    if (tag == tag_) return;
    tag_ = std::move(tag);
    scene_.objectsChanged();
}

std::string Object::path() const {
    std::string p;
    // Climbs to the root and puts each name in front: "/Child" first, then "/Root/Child".
    for (const Transform* t = &transform_; t; t = t->parent())
        p = "/" + t->object().name() + p;
    return p;
}

Object* Object::parentObject() const {
    Transform* p = transform_.parent();
    return p ? &p->object() : nullptr;
}

Object* Object::child(std::string_view pathBelow) const {
    Transform* t = transform_.find(pathBelow);
    return t ? &t->object() : nullptr;
}

std::vector<Object*> Object::childObjects() const {
    std::vector<Object*> out;
    for (Transform* c : transform_.children())
        out.push_back(&c->object());
    return out;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive();
}

// Recomputes the active state from the parent's, then lets components catch up. A component's
// enable or disable step may change the hierarchy again; every step sees the current state.
void Object::refreshActive() {
    Object* parent = parentObject();
    bool now = activeSelf_ && (!parent || parent->activeInHierarchy_);
    // The descendants depend on this flag alone from above, so if it is unchanged the whole
    // subtree can be skipped.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (shapesLayout()) scene_.markLayoutDirty();
    scene_.objectsChanged();
    // While the scene is loading only the flags are updated; components are not refreshed from
    // here.
    if (!scene_.loading()) {
        for (std::size_t i = 0; i < components_.size(); ++i)
            components_[i]->refreshLive();
    }
    // A copy, because a component's enable or disable step may reparent children during the walk.
    std::vector<Transform*> kids = transform_.children();
    for (Transform* c : kids)
        c->object().refreshActive();
}

bool Object::shapesLayout() const {
    for (const auto& c : components_)
        if (c->shapesLayout()) return true;
    return false;
}

void Object::onParentChanged() {
    scene_.markLayoutDirty();
    scene_.onRootsChanged(*this, transform_.parent() == nullptr);
    refreshActive();
}

void Object::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The component needs its object before it is registered or refreshed, as both steps may reach
    // for it.
    c.object_ = this;
    components_.push_back(std::move(component));
    scene_.registerComponent(c);
    if (!scene_.loading()) c.refreshLive();
}

Component& Object::addComponent(const TypeInfo& type) {
    assert(type.create && "only concrete component classes can be attached");
    auto c = type.create();
    // Taken before the move; it stays valid because the component itself stays put and only its
    // owning pointer moves.
    Component& ref = *c;
    attach(std::move(c));
    return ref;
}

Component* Object::componentOfType(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->type().isA(typeName)) return c.get();
    return nullptr;
}

void Object::sendTriggerEnter(Collider& other) {
    if (!activeInHierarchy_) return;
    // live_ is checked right before each call, so a component switched off by an earlier one hears
    // nothing, while one attached during delivery is still reached. The two methods below work the
    // same way.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->live_) components_[i]->onTriggerEnter(other);
}

void Object::sendCollisionEnter(const Collision& collision) {
    if (!activeInHierarchy_) return;
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->live_) components_[i]->onCollisionEnter(collision);
}

void Object::sendControllerHit(const ControllerHit& hit) {
    if (!activeInHierarchy_) return;
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->live_) components_[i]->onControllerHit(hit);
}

} // namespace engine
