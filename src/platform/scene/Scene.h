#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Context.h"
#include "platform/scene/DelayedCalls.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/SceneSystem.h"
#include "platform/tween/TweenRunner.h"

namespace engine {

class Component;

// A scene: its objects, its systems, its clock, and the frame.
//
// The frame, in this order (the game's behaviour depends on it):
//  1. Scene load (before the first frame): every object is created; every system's
//     onSceneBuilt; then, for each active object in scene order, each component's creation step
//     runs, then its enable step if it is enabled. Then every system's onSceneLoaded.
//  2. At the start of each frame, the clock advances by the frame's delta; every component
//     that is enabled on an active object and has not started yet runs its start step (for a
//     freshly loaded scene: everything, before the first frame's updates). Systems' frameBegin
//     (input and the user interface route pointers here).
//  3. Zero or more fixed steps of fixedDeltaTime (0.02 s by default): each component's fixed
//     step, then the systems' fixedStep (the physics world steps and delivers trigger and
//     collision entries to both objects).
//  4. Each component's per-frame step.
//  5. Delayed calls that are due; routines waiting for time or the next frame; then tweens.
//  6. Each component's after-update step, then the systems' afterLateUpdate.
//  7. Drawing (systems' draw, desktop only), routines waiting for the end of the frame,
//     systems' endFrame, then deferred destruction. The application flushes stored settings
//     after the frame.
// The unscaled clock always advances by the frame's delta, and the user interface's own tweens
// (uiTweens: a panel's fade) take their step on it right after the game's tweens in step 5.
// While the scene is paused the game's clock stands still: step 2 advances only the unscaled
// clock and hands the systems a delta of 0 (sound and agents hold), step 3 runs no fixed steps
// (no physics), steps 4 and 6 run only components that run while paused, and step 5 runs
// neither delayed calls nor routines nor the game's tweens; only uiTweens advance. Systems'
// frameBegin still runs, so the user interface routes pointers to the pause panel.
// Enable and disable steps run whenever a component or its object changes state, also in the
// middle of a frame. Components run their steps in the order they were created.
//
// The systems, in the order every scene makes them and every step above calls them; leaving, the
// last made goes first, and a system leaving may still look up the ones made before it. The user
// interface comes first, so it has laid out and routed the frame's pointers before the other
// systems' frame steps; navigation comes after physics, whose colliders its mesh is built from;
// the ad system comes after the renderer, so its panel leaves the renderer's overlays before the
// renderer goes; the inspector comes last.
inline constexpr std::array<std::string_view, 7> kSystemOrder = {"ui",     "audio", "physics",  "navigation",
                                                                 "render", "ads",   "inspector"};
//
// Leaving: whenever components go (a destroyed object with its children, destroyed components,
// the whole scene), first every one of them runs its disable step (and its routines stop), then
// every one its destruction step (and its delayed calls are cancelled); then their memory goes.
// Under an object, children's components go before their parents', each object's in the order
// they were created. When the whole scene leaves, the objects go before the systems,
// so nothing outlives the world it was registered with.
class Scene {
public:
    Scene(Context& context, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // What the scene was read from: its name in the assets ("MC_maps") or the path of its file on
    // disk; empty for a scene made from text in memory. Files kept beside it are found from this.
    const std::string& sourceFile() const { return sourceFile_; }
    void setSourceFile(std::string nameOrPath) { sourceFile_ = std::move(nameOrPath); }
    Context& context() const { return context_; }
    Log& log() const { return context_.log(); }
    Settings& settings() const { return context_.settings(); }
    Random& random() { return random_; }

    double time() const { return clock_; }
    float deltaTime() const { return inFixedStep_ ? fixedDelta_ : delta_; }
    float fixedDeltaTime() const { return fixedDelta_; }
    void setFixedDeltaTime(float seconds);
    long frameCount() const { return frame_; }
    // The clock that runs on while the game is paused, for the user interface.
    double unscaledTime() const { return unscaledClock_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    bool paused() const { return paused_; }
    // A pause takes effect from the next step of the frame (a pause asked for in a per-frame
    // step lets the rest of that frame's updates run); a resume from the start of the next
    // frame, so the press that resumes reaches nothing in the game.
    void setPaused(bool paused) {
        wantPaused_ = paused;
        if (paused) paused_ = true;
    }
    bool inFixedStep() const { return inFixedStep_; }

    Object& createObject(std::string name, Object* parent = nullptr);
    // "/Level/Door" (or "Level/Door"): the root object named Level, then its child Door.
    Object* find(std::string_view path) const;
    Object* findWithTag(std::string_view tag) const;
    // The first active object with the tag, in scene order, that `accept` takes.
    template <class Accept>
    Object* findWithTag(std::string_view tag, Accept accept) const {
        Object* found = nullptr;
        for (Object* r : roots_) {
            r->visit(false, [&](const Object& o) {
                if (o.compareTag(tag) && accept(o)) found = const_cast<Object*>(&o);
                return found == nullptr;
            });
            if (found) break;
        }
        return found;
    }
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    std::vector<Object*> roots() const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (Object* r : roots())
            if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Object* r : roots())
            for (T* t : r->getComponentsInChildren<T>(includeInactive))
                out.push_back(t);
        return out;
    }

    // Removal happens at the end of the frame (or after the delay, then at the end of that frame).
    void destroy(Object& object, double delay = 0);
    void destroy(Component& component);

    // The scene's system of class T (or one deriving from it), or null. Looked up once a class and
    // kept, as the systems are fixed once the scene is made: a lookup in the frame is an index.
    template <class T>
    T* system() const {
        const std::size_t slot = systemSlot<T>();
        if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1);
        SystemSlot& kept = systemSlots_[slot];
        if (!kept.looked) {
            for (auto& s : systems_)
                if (auto* t = dynamic_cast<T*>(s.get())) {
                    kept.system = t;
                    break;
                }
            kept.looked = true;
        }
        return static_cast<T*>(kept.system);
    }
    const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return systems_; }

    // The scene's layer names: "Default", and those its file's "layers" block gives.
    Layers& layers() { return layers_; }
    const Layers& layers() const { return layers_; }

    // The scene's shared data records, clips, materials and sounds, by id.
    AssetTable& assets() { return assets_; }
    const AssetTable& assets() const { return assets_; }

    DelayedCalls& delayedCalls() { return delayed_; }
    RoutineScheduler& routines() { return routines_; }
    TweenRunner& tweens() { return tweens_; }
    // Tweens on the unscaled clock: they run while the game is paused.
    TweenRunner& uiTweens() { return uiTweens_; }

    // The loader builds the scene between these; creation and enable steps wait for finishLoad.
    void beginLoad() { loading_ = true; }
    void finishLoad();
    bool loading() const { return loading_; }

    // One whole frame of the given length (see above). draw=false skips drawing.
    void frame(double dt, bool draw = true);

    // Every component ever created and not yet removed, in creation order.
    std::size_t componentCount() const;

    // The screen UI lays itself out again only once something it depends on has changed: an
    // object's activity or parent, a component coming, going or switching on or off, a moved UI
    // transform, a rectangle's, a canvas's or a panel group's values. The UI clears the mark
    // after its layout, which also forgets the layout's own writes.
    void markLayoutDirty() {
        layoutDirty_ = true;
        layoutWhole_ = true;
        ++uiVersion_;
    }
    // A laid-out element's own values or its transform changed, and nothing else: the UI lays
    // out again only what lies under it. Past a few such marks, the whole UI is laid out.
    void markLayoutMoved(Transform& transform);
    // Something the UI shows changed that is no layout (a panel group's alpha).
    void markUiChanged() { ++uiVersion_; }
    bool layoutDirty() const { return layoutDirty_; }
    // Whether the next layout must lay out everything; if not, takeLayoutMoved says what moved.
    bool layoutWhole() const { return layoutWhole_; }
    void takeLayoutMoved(std::vector<Ref<Transform>>& into);
    void layoutDone() {
        layoutDirty_ = false;
        layoutWhole_ = false;
        layoutMoved_.clear();
    }
    // Counts the changes to the screen UI (each of the marks above, laid out or moved in place),
    // so that work that reads where the UI's pieces are can tell when they may have moved.
    std::uint64_t uiVersion() const { return uiVersion_; }

    // Counts objects made, destroyed, switched on or off and retagged, so that a system looking
    // for a tagged object looks again only once the answer may have changed.
    std::uint64_t objectsVersion() const { return objectsVersion_; }
    void objectsChanged() { ++objectsVersion_; }

private:
    friend class Object;
    friend class Component;
    void registerComponent(Component& c);
    void unregisterComponent(Component& c);
    void queueStart(Component& c);
    void onRootsChanged(Object& o, bool isRoot);
    void runStarts();
    void joinStepLists();
    template <void (Component::*Step)()>
    void runStep(std::vector<Component*>& list, bool pausedOnly = false);
    template <void (Component::*Step)(), bool PausedOnly>
    void runStep(std::vector<Component*>& list);
    void flushDestroyed();
    void destroyNow(Object& o);
    // The leaving order above, for these components, listed as they go (children's before their
    // parents'); a leaving scene keeps no books on them.
    void retire(const std::vector<Component*>& going, bool sceneLeaving);
    // The objects under these roots, depth first, each parent before its children, as the file has them.
    static std::vector<Object*> treeOrder(const std::vector<Object*>& roots);
    // Their components, children's first: each object's in creation order, the objects in reverse.
    static std::vector<Component*> childrenFirst(const std::vector<Object*>& inTreeOrder);

    Context& context_;
    std::string name_;
    std::string sourceFile_;
    Random random_;
    double clock_ = 0;
    float delta_ = 0;
    double unscaledClock_ = 0;
    float unscaledDelta_ = 0;
    bool paused_ = false;
    bool wantPaused_ = false;
    float fixedDelta_ = 0.02f;
    double fixedAccumulator_ = 0;
    long frame_ = 0;
    bool inFixedStep_ = false;
    bool loading_ = false;

    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    std::vector<Component*> components_;
    // Per-step lists: a component is in those whose step its class has.
    // New components wait in joining_ until the start of the next frame (after the start steps),
    // so the lists never grow while a step runs over them.
    std::vector<Component*> fixedList_, updateList_, lateList_, joining_;
    std::vector<Component*> pendingStart_;
    std::vector<Object*> pendingDestroy_;
    std::vector<Component*> pendingDestroyComponents_;
    struct TimedDestroy {
        double at;
        Ref<Object> target;
    };
    std::vector<TimedDestroy> timedDestroy_;
    bool componentsDirty_ = false;
    bool layoutDirty_ = true;
    bool layoutWhole_ = true;
    static constexpr std::size_t kLayoutMovedAtMost = 16;
    std::vector<Ref<Transform>> layoutMoved_;
    std::uint64_t uiVersion_ = 0;
    std::uint64_t objectsVersion_ = 0;

    Layers layers_;
    AssetTable assets_;
    DelayedCalls delayed_;
    RoutineScheduler routines_;
    TweenRunner tweens_;
    TweenRunner uiTweens_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;

    // What system<T>() found for each class, by the class's slot number; forgotten whenever the
    // list of systems changes (as the scene is made and while it leaves).
    struct SystemSlot {
        bool looked = false;
        void* system = nullptr;
    };
    static std::size_t nextSystemSlot();
    template <class T>
    static std::size_t systemSlot() {
        static const std::size_t slot = nextSystemSlot();
        return slot;
    }
    mutable std::vector<SystemSlot> systemSlots_;
};

} // namespace engine
