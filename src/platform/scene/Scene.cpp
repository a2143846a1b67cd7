/*
 * Owns the objects of a scene and drives its frame: starts, fixed steps, updates, timed work, late
 * updates, drawing, then destruction. Objects own their components, while the scene keeps plain
 * pointers to them in its step lists. A new component waits in joining_ until the next frame
 * begins. A destroyed one is queued, retired by flushDestroyed through its disable and destroy
 * hooks, and its list entries are set to null and removed afterwards.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/scene/Component.h"

namespace engine {

// Delayed calls, routines and tweens follow clock_, which stands still during a pause; uiTweens_
// follows unscaledClock_, which does not. A factory may return null, and the scene then goes
// without that system.
Scene::Scene(Context& context, std::string name)
    : context_(context), name_(std::move(name)), random_(context.seed()), delayed_(clock_), routines_(clock_),
      tweens_(clock_), uiTweens_(unscaledClock_) {
    for (auto& r : SceneSystem::factories())
        if (auto s = r.factory(*this)) systems_.push_back(std::move(s));
    // A system made early may have looked for one made after it.
    systemSlots_.clear();
}

// The counter is shared by the whole process, not kept per scene, and being atomic it gives two
// threads different numbers.
std::size_t Scene::nextSystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// The hooks run first, while every object and system still exists. The objects go next, and the
// systems last, newest first, so each may still use those made before it.
Scene::~Scene() {
    retire(childrenFirst(treeOrder(roots_)), true);
    roots_.clear();
    components_.clear();
    fixedList_.clear();
    updateList_.clear();
    lateList_.clear();
    joining_.clear();
    objects_.clear();
    while (!systems_.empty()) {
        auto last = std::move(systems_.back());
        systems_.pop_back();
        // The leaving system may look up the ones made before it, but none may find it.
        systemSlots_.clear();
        last.reset();
    }
}

std::vector<Object*> Scene::treeOrder(const std::vector<Object*>& roots) {
    std::vector<Object*> all;
    for (Object* r : roots)
        r->visit(true, [&](const Object& o) {
            all.push_back(const_cast<Object*>(&o));
            return true;
        });
    return all;
}

// Tree order A, B, C gives the components of C, then B, then A; the components of one object keep
// their own order.
std::vector<Component*> Scene::childrenFirst(const std::vector<Object*>& inTreeOrder) {
    std::vector<Component*> out;
    for (auto it = inTreeOrder.rbegin(); it != inTreeOrder.rend(); ++it)
        for (auto& c : (*it)->components_)
            out.push_back(c.get());
    return out;
}

// Two passes, so every onDisable in the group has run before the first onDestroy. When the whole
// scene leaves, the bookkeeping per component is skipped because the destructor clears the lists
// itself.
void Scene::retire(const std::vector<Component*>& going, bool sceneLeaving) {
    for (Component* c : going) {
        c->destroyRequested_ = true;
        if (c->live_) {
            // Lowered before the hook, so code called from onDisable already sees the component as
            // not live.
            c->live_ = false;
            c->onDisable();
        }
        if (!sceneLeaving) routines_.stopAll(*c);
    }
    for (Component* c : going) {
        if (c->created_) c->onDestroy();
        if (sceneLeaving) continue;
        // Comes after onDestroy, so calls that the hook itself scheduled are cancelled too.
        delayed_.cancelAll(*c);
        unregisterComponent(*c);
    }
}

void Scene::setFixedDeltaTime(float seconds) {
    // NaN fails the comparison as well. The fixed step loop in frame subtracts this value until
    // too little is left, so at zero it would not end.
    if (seconds > 0.0001f && std::isfinite(seconds)) fixedDelta_ = seconds;
}

Object& Scene::createObject(std::string name, Object* parent) {
    auto owned = std::make_unique<Object>(*this, std::move(name));
    Object& o = *owned;
    ++objectsVersion_;
    objects_.push_back(std::move(owned));
    if (parent) {
        o.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&o.transform_);
        o.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(&o);
    }
    return o;
}

void Scene::onRootsChanged(Object& o, bool isRoot) {
    auto it = std::find(roots_.begin(), roots_.end(), &o);
    if (isRoot && it == roots_.end()) roots_.push_back(&o);
    if (!isRoot && it != roots_.end()) roots_.erase(it);
}

std::vector<Object*> Scene::roots() const {
    return roots_;
}

// For "/Room/Door" the leading slash is dropped, roots named "Room" are tried, and each is asked
// for "Door". Root names may repeat: if the first "Room" has no such child, the next one is tried.
// An empty path, or one of slashes alone, finds nothing.
Object* Scene::find(std::string_view path) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Object* r : roots_)
        if (r->name() == first) {
            if (slash == std::string_view::npos) return r;
            if (Object* o = r->child(path.substr(slash + 1))) return o;
        }
    return nullptr;
}

Object* Scene::findWithTag(std::string_view tag) const {
    return findWithTag(tag, [](const Object&) { return true; });
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* r : roots_)
        r->visit(false, [&](const Object& o) {
            if (o.compareTag(tag)) out.push_back(const_cast<Object*>(&o));
            return true;
        });
    return out;
}

// Notes one moved piece for the next layout. Once layoutWhole_ is set single pieces no longer
// matter, and a piece already noted is not added twice; the limit on the list also keeps that
// search short.
void Scene::markLayoutMoved(Transform& transform) {
    layoutDirty_ = true;
    ++uiVersion_;
    if (layoutWhole_) return;
    for (const Ref<Transform>& marked : layoutMoved_)
        if (marked == &transform) return;
    // Many pieces moved at once are laid out together, in one pass.
    if (layoutMoved_.size() >= kLayoutMovedAtMost) {
        layoutWhole_ = true;
        layoutMoved_.clear();
        return;
    }
    layoutMoved_.emplace_back(&transform);
}

void Scene::takeLayoutMoved(std::vector<Ref<Transform>>& into) {
    into.clear();
    // The swap leaves layoutMoved_ empty but holding the caller's old storage, so the two buffers
    // can be reused in turn.
    into.swap(layoutMoved_);
}

void Scene::registerComponent(Component& c) {
    if (c.shapesLayout()) {
        layoutDirty_ = true;
        layoutWhole_ = true;
    }
    components_.push_back(&c);
    joining_.push_back(&c);
}

void Scene::joinStepLists() {
    for (Component* c : joining_) {
        // Null when the component was unregistered before it could join.
        if (!c) continue;
        if (c->steps_ & Component::kFixedStep) fixedList_.push_back(c);
        if (c->steps_ & Component::kUpdateStep) updateList_.push_back(c);
        if (c->steps_ & Component::kLateStep) lateList_.push_back(c);
    }
    joining_.clear();
}

// The step is a template argument, so each list pays for a plain virtual call; so is whether only
// the components that run while paused take it, so the usual pass tests nothing it need not.
template <void (Component::*Step)(), bool PausedOnly>
void Scene::runStep(std::vector<Component*>& list) {
    // The list does not grow during a step (new components join at the next frame), but a step
    // may destroy components, which empties their entries.
    Component** entries = list.data();
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = entries[i];
        // Tested at each turn, so a component switched off by an earlier one in the same pass is
        // passed over.
        if (c && c->live_ && c->started_ && (!PausedOnly || c->runsWhilePaused_)) [[likely]]
            (c->*Step)();
    }
}

template <void (Component::*Step)()>
void Scene::runStep(std::vector<Component*>& list, bool pausedOnly) {
    if (pausedOnly)
        runStep<Step, true>(list);
    else
        runStep<Step, false>(list);
}

// The flag keeps a component from being queued twice. It stays set while the component waits in
// pendingStart_ without being live.
void Scene::queueStart(Component& c) {
    if (c.queuedForStart_) return;
    c.queuedForStart_ = true;
    pendingStart_.push_back(&c);
}

void Scene::finishLoad() {
    loading_ = false;
    for (auto& s : systems_)
        s->onSceneBuilt();
    // Creation and enable steps in scene order: depth first through the tree as the file has it.
    const std::vector<Object*> order = treeOrder(roots_);
    // Weak handles, because the hooks run below may destroy objects further down the list.
    std::vector<Ref<Object>> refs(order.begin(), order.end());
    for (auto& ref : refs) {
        Object* o = ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        // By index with the size read each time, since a hook may add components to this very
        // object.
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            o->components_[i]->refreshLive();
    }
    for (auto& s : systems_)
        s->onSceneLoaded();
}

void Scene::runStarts() {
    // Starts may make more components; they start in this same pass, before their first frame.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        if (!c->live_ || c->started_) continue;
        // Flags and entry are settled before onStart, which may append to pendingStart_ and move
        // its storage.
        c->started_ = true;
        c->queuedForStart_ = false;
        pendingStart_[i] = nullptr;
        c->onStart();
    }
    // Components that were not live keep their place until they are.
    std::erase_if(pendingStart_, [](Component* c) { return c == nullptr || c->started_; });
}

void Scene::frame(double dt, bool draw) {
    // Written as a negation so that NaN, like a negative step, becomes 0.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    ++frame_;
    // The pause request is taken up before the clocks move, so a paused frame adds nothing to
    // clock_ while unscaledClock_ goes on.
    paused_ = wantPaused_;
    unscaledDelta_ = static_cast<float>(dt);
    unscaledClock_ += dt;
    const double gameDt = paused_ ? 0.0 : dt;
    delta_ = static_cast<float>(gameDt);
    clock_ += gameDt;

    // Starts come before joining, so a component made inside an onStart still enters the step
    // lists in time for this frame.
    runStarts();
    joinStepLists();
    for (auto& s : systems_)
        s->frameBegin(gameDt);

    constexpr double epsilon = 1e-9;
    if (!paused_) {
        fixedAccumulator_ += dt;
        // A long stall runs at most a quarter second of fixed steps, so the frame cannot spiral.
        fixedAccumulator_ = std::min(fixedAccumulator_, 0.25 + fixedDelta_);
        // With a step of 0.02 and nothing carried over, a frame of 0.05 runs two steps and leaves
        // 0.01 for the next frame. The epsilon keeps rounding from putting off a step that is due.
        while (!paused_ && fixedAccumulator_ + epsilon >= fixedDelta_) {
            fixedAccumulator_ -= fixedDelta_;
            inFixedStep_ = true;
            runStep<&Component::onFixedUpdate>(fixedList_);
            for (auto& s : systems_)
                s->fixedStep(fixedDelta_);
            inFixedStep_ = false;
        }
    }

    // Still called during a pause, but then only for components that run while paused.
    runStep<&Component::onUpdate>(updateList_, paused_);

    if (!paused_) {
        delayed_.runDue();
        routines_.resumeTimed();
        tweens_.step();
    }
    uiTweens_.step();

    runStep<&Component::onLateUpdate>(lateList_, paused_);
    for (auto& s : systems_)
        s->afterLateUpdate();

    if (draw)
        for (auto& s : systems_)
            s->draw();
    if (!paused_) routines_.resumeEndOfFrame();
    for (auto& s : systems_)
        s->endFrame();

    // Times are on clock_, so a pause holds them back. A target already gone just loses its entry.
    // Calling destroy without a delay adds to pendingDestroy_, not to this list, and the flush
    // below carries it out in the same frame.
    for (auto it = timedDestroy_.begin(); it != timedDestroy_.end();) {
        if (clock_ + epsilon >= it->at) {
            if (Object* o = it->target.get()) destroy(*o);
            it = timedDestroy_.erase(it);
        } else {
            ++it;
        }
    }
    flushDestroyed();
}

void Scene::destroy(Object& object, double delay) {
    if (delay > 0) {
        // The object is not marked yet, so a destroy without delay can still take it sooner.
        timedDestroy_.push_back({clock_ + delay, Ref<Object>(&object)});
        return;
    }
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    pendingDestroy_.push_back(&object);
}

void Scene::destroy(Component& component) {
    if (component.destroyRequested_) return;
    pendingDestroyComponents_.push_back(&component);
    component.destroyRequested_ = true;
}

void Scene::flushDestroyed() {
    while (!pendingDestroyComponents_.empty()) {
        // Moved out first, so a component whose destruction is requested by a hook lands in the
        // emptied list and gets another turn of the loop.
        auto list = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        retire(list, false);
        for (Component* c : list)
            std::erase_if(c->object().components_,
                          [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    while (!pendingDestroy_.empty()) {
        auto list = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (Object* o : list)
            destroyNow(*o);
    }
    if (componentsDirty_) {
        std::erase(components_, nullptr);
        std::erase(fixedList_, nullptr);
        std::erase(updateList_, nullptr);
        std::erase(lateList_, nullptr);
        std::erase(pendingStart_, nullptr);
        componentsDirty_ = false;
    }
}

void Scene::unregisterComponent(Component& c) {
    if (c.shapesLayout()) {
        layoutDirty_ = true;
        layoutWhole_ = true;
    }
    // Entries are set to null rather than erased, so a loop walking one of these lists keeps its
    // place. flushDestroyed closes the gaps, except in joining_, where joinStepLists skips nulls
    // and then clears the list.
    for (auto* list : {&components_, &fixedList_, &updateList_, &lateList_, &joining_})
        for (auto& p : *list)
            if (p == &c) p = nullptr;
    for (auto& p : pendingStart_)
        if (p == &c) p = nullptr;
    componentsDirty_ = true;
}

void Scene::destroyNow(Object& root) {
    ++objectsVersion_;
    const std::vector<Object*> doomed = treeOrder({&root});
    // The hooks run while the tree is still attached, so they can reach the parent; only then is
    // it unlinked and freed.
    retire(childrenFirst(doomed), false);
    if (Transform* p = root.transform_.parent()) p->detachChild(&root.transform_);
    onRootsChanged(root, false);
    std::erase(roots_, &root);
    for (Object* o : doomed) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [o](auto& p) { return p.get() == o; });
        if (it != objects_.end()) objects_.erase(it);
    }
}

// Entries set to null but not yet removed are left out of the count.
std::size_t Scene::componentCount() const {
    return static_cast<std::size_t>(
        std::count_if(components_.begin(), components_.end(), [](Component* c) { return c; }));
}

} // namespace engine
