/*
 * Runs a component's life steps and passes its everyday requests on to the scene. Changes to the
 * enabled flag end in refreshLive, which compares what the component should be with what it is and
 * calls the creation, enable and disable steps that close the gap. Routines and delayed calls are
 * kept by the scene, with the component as their owner. Nearly everything here reaches the scene
 * through the object, so the component must have joined one first.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Scene.h"

namespace engine {

// A free function can be called where Component is only forward-declared.
const Lifetime& componentLifetime(const Component& component) {
    return component.lifetime();
}

// The derived class's part is already destroyed when the lifetime ends here.
Component::~Component() {
    lifetime_.end();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refreshLive();
}

void Component::refreshLive() {
    // A component already switched off for its destruction has no step left to take.
    if (destroyRequested_ && live_ == false) return;
    Object& o = *object_;
    // While the scene loads only the flags change; the steps wait for a refresh after loading.
    if (o.scene().loading()) return;
    if (!created_ && o.activeInHierarchy() && !destroyRequested_) {
        // The creation step runs once, when the object is first active, enabled or not.
        created_ = true;
        onCreate();
    }
    // Worked out after onCreate, which may itself have changed the enabled flag or asked for
    // destruction.
    bool shouldBeLive = enabled_ && o.activeInHierarchy() && created_ && !destroyRequested_;
    if (shouldBeLive != live_ && shapesLayout()) o.scene().markLayoutDirty();
    if (shouldBeLive && !live_) {
        // Also set before its step: if onEnable disables the component, the nested refresh sees it
        // live and calls onDisable.
        live_ = true;
        if (!started_) scene().queueStart(*this);
        onEnable();
    } else if (!shouldBeLive && live_) {
        live_ = false;
        onDisable();
    }
    // Routines end with their object's activity, not with the component's enabled flag.
    if (created_ && (!o.activeInHierarchy() || destroyRequested_)) scene().routines().stopAll(*this);
}

Log& Component::log() const {
    return scene().log();
}
Random& Component::random() const {
    return scene().random();
}
Settings& Component::settings() const {
    return scene().settings();
}
double Component::time() const {
    return scene().time();
}
float Component::deltaTime() const {
    return scene().deltaTime();
}
float Component::fixedDeltaTime() const {
    return scene().fixedDeltaTime();
}

// The id returned is what stopRoutine takes.
int Component::startRoutine(Routine routine) {
    return scene().routines().start(*this, std::move(routine));
}
void Component::stopRoutine(int id) {
    scene().routines().stop(id);
}
void Component::stopAllRoutines() {
    scene().routines().stopAll(*this);
}

// Calls once, with no interval. A name that cannot be scheduled is logged and nothing is thrown,
// so the caller carries on.
void Component::invoke(std::string_view name, double delay) {
    if (!scene().delayedCalls().schedule(*this, name, delay, 0, false))
        log().error(type().name + " has no operation " + std::string(name) + " to call later");
}

void Component::invokeRepeating(std::string_view name, double firstDelay, double interval) {
    if (!scene().delayedCalls().schedule(*this, name, firstDelay, interval, true))
        log().error(type().name + " has no operation " + std::string(name) + " to call later");
}

void Component::cancelInvoke(std::string_view name) {
    scene().delayedCalls().cancel(*this, name);
}
void Component::cancelInvoke() {
    scene().delayedCalls().cancelAll(*this);
}
bool Component::isInvoking(std::string_view name) const {
    return scene().delayedCalls().pending(*this, name);
}
bool Component::isInvoking() const {
    return scene().delayedCalls().anyPending(*this);
}

} // namespace engine
