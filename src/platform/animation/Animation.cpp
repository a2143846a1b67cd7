/*
 * Ties a ClipMixer to a scene object. Clips are entered in the mixer under their ids, and play,
 * fade and stop requests go to it by id. In the late update the mixer advances and passes a pose
 * to a callback that writes it into the transforms below this object. Clip events come back
 * through the handler set in onCreate and are offered by name to the object's components.
 */
#include "platform/animation/Animation.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace engine {

GRIP_REGISTER(Animation) {
    b.field("clips", &Animation::clips_);
    b.field("clip", &Animation::clip_);
    b.field("playAutomatically", &Animation::playAutomatically_);
    b.op("Play", &Animation::playOp);
    b.op("PlayDefault", &Animation::playDefault);
    b.op("Stop", static_cast<void (Animation::*)()>(&Animation::stop));
}

void applyPose(Transform& root, const std::map<std::string, TrackPose>& pose) {
    for (const auto& [path, p] : pose) {
        // An empty path means the root itself. A channel without a value in the pose leaves that
        // part of the transform as it is.
        Transform* t = path.empty() ? &root : root.find(path);
        if (!t) continue;
        if (p.position) t->setLocalPosition(*p.position);
        if (p.rotation) t->setLocalRotation(*p.rotation);
        if (p.scale) t->setLocalScale(*p.scale);
    }
}

void dispatchClipEvent(Object& object, const ClipEvent& event) {
    bool taken = false;
    // The loop runs over a copy of the list, so a component that an operation adds is not called
    // for this same event.
    std::vector<Component*> components;
    for (const auto& c : object.components())
        components.push_back(c.get());
    for (Component* c : components)
        taken = invokeByName(*c, event.method, event.arg) || taken;
    if (!taken)
        object.scene().log().error("Animation event \"" + event.method + "\" on " + object.path() +
                                   ": no component there has that operation");
}

void Animation::onCreate() {
    mixer_.setClipEventHandler([this](const ClipEvent& e) { dispatchClipEvent(object(), e); });
    // The mixer is filled directly, because addClip can append to clips_ while this loop walks it.
    // The default clip is added afterwards if the list did not already bring its id.
    for (const auto& clip : clips_)
        if (clip) mixer_.add(clip->id, clip);
    if (clip_ && !mixer_.state(clip_->id)) addClip(clip_);
}

// A player that is enabled again while its mixer still plays carries on instead of starting the
// default clip over.
void Animation::onEnable() {
    if (playAutomatically_ && clip_ && !mixer_.isPlaying()) play(clip_->id);
}

void Animation::addClip(std::shared_ptr<AnimationClip> clip) {
    if (!clip) return;
    // Ask before adding: once the mixer has the id, the clip would look known and would not reach
    // clips_.
    if (!mixer_.state(clip->id)) clips_.push_back(clip);
    mixer_.add(clip->id, clip);
}

bool Animation::play(const std::string& clipName) {
    return mixer_.play(clipName) != nullptr;
}

bool Animation::play(const std::shared_ptr<AnimationClip>& clip) {
    if (!clip) return false;
    if (!mixer_.state(clip->id)) addClip(clip);
    return play(clip->id);
}

void Animation::playDefault() {
    if (clip_) play(clip_->id);
}

ClipState* Animation::crossFade(const std::string& clipName, float fadeSeconds, float speed, FadeMode mode) {
    return mixer_.crossFade(clipName, fadeSeconds, speed, mode);
}

ClipState* Animation::crossFade(const ClipTransition& transition, FadeMode mode) {
    if (!transition.clip) return nullptr;
    if (!mixer_.state(transition.clip->id)) addClip(transition.clip);
    return mixer_.crossFade(transition.clip->id, transition.fadeDuration, transition.speed, mode);
}

bool Animation::isPlaying(const ClipTransition& transition) const {
    return transition.clip && mixer_.isPlaying(transition.clip->id);
}

void Animation::stop() {
    mixer_.stop();
}

void Animation::stop(const std::string& clipName) {
    mixer_.stop(clipName);
}

bool Animation::addEvent(double normalizedTime, std::function<void()> callback) {
    ClipState* s = mixer_.playingState();
    if (!s) return false;
    s->addEvent(normalizedTime, std::move(callback));
    return true;
}

void Animation::sample(double dt) {
    // With nothing playing the transforms are not written, so they keep the last pose or whatever
    // game code sets.
    if (!mixer_.isPlaying()) return;
    mixer_.advance(dt, [this](const auto& pose) { applyPose(transform(), pose); });
}

void Animation::onLateUpdate() {
    sample(deltaTime());
}

} // namespace engine
