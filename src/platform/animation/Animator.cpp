/*
 * Runs a state machine on top of the clip mixer: step() advances the clips, tells the current
 * state's hooks, then takes at most one transition. current_ indexes states_, with -1 while no
 * state is entered, and both transitions and play() change state through exitCurrent() followed by
 * enter(). The state's name ties it to its clip in mixer_, so onCreate() has to add the clips
 * before a step can pose anything.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/Animation.h"
#include "platform/core/Log.h"

namespace engine {

GRIP_REGISTER(Animator) {
    b.field("states", &Animator::states_);
    b.field("transitions", &Animator::transitions_);
    b.field("defaultState", &Animator::defaultState_);
    b.op("SetTrigger", &Animator::setTrigger);
    b.op("ResetTrigger", &Animator::resetTrigger);
    b.op("Play", &Animator::playOp);
}

void Animator::onCreate() {
    mixer_.setClipEventHandler([this](const ClipEvent& e) { dispatchClipEvent(object(), e); });
    // A held clip keeps playing and counting after its end, so its last pose stays and a
    // transition with an exitTime of 1.5 can still come due.
    for (const auto& s : states_)
        if (s.clip) mixer_.add(s.name, s.clip).setHoldAtEnd(true);
    for (const auto& t : transitions_) {
        if ((t.from != "*" && indexOf(t.from) < 0) || indexOf(t.to) < 0)
            log().error("Animator on " + object().path() + ": transition from \"" + t.from + "\" to \"" +
                        t.to + "\" names a state it does not have");
    }
    if (!defaultState_.empty() && indexOf(defaultState_) < 0)
        log().error("Animator on " + object().path() + ": no default state \"" + defaultState_ + "\"");
}

// With current_ back at -1 the next step enters the default state again. Triggers that were set
// stay set.
void Animator::onDisable() {
    mixer_.stop();
    current_ = -1;
}

void Animator::onLateUpdate() {
    step(deltaTime());
}

int Animator::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

AnimatorState* Animator::findState(const std::string& name) {
    int i = indexOf(name);
    return i < 0 ? nullptr : &states_[i];
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return current_ < 0 ? none : states_[current_].name;
}

StateInfo Animator::infoOf(int index) const {
    const AnimatorState& s = states_[index];
    StateInfo info;
    info.name = s.name;
    info.speed = s.speed;
    if (s.clip) {
        info.length = s.clip->length;
        info.loop = s.clip->loop;
    }
    // A state without a clip has no mixer entry, so its normalized time stays 0 and an atEnd
    // transition with the default exitTime does not leave it.
    if (const ClipState* c = mixer_.state(s.name)) info.normalizedTime = c->normalizedTime();
    return info;
}

StateInfo Animator::currentStateInfo() const {
    return current_ < 0 ? StateInfo{} : infoOf(current_);
}

void Animator::setTrigger(std::string name) {
    triggers_.insert(std::move(name));
}

void Animator::resetTrigger(std::string name) {
    triggers_.erase(name);
}

void Animator::exitCurrent() {
    if (current_ < 0) return;
    StateInfo info = infoOf(current_);
    for (auto& hook : states_[current_].hooks.hooks)
        hook->onStateExit(*this, info);
}

void Animator::enter(int index, float fadeSeconds) {
    current_ = index;
    AnimatorState& s = states_[index];
    // A state entered again starts its clip from the beginning, even while it still fades out.
    if (s.clip) {
        // crossFade() keeps the time of a clip that still plays, so the rewind has to happen here.
        if (ClipState* c = mixer_.state(s.name)) c->setTime(0.0);
        mixer_.crossFade(s.name, fadeSeconds, s.speed);
    }
    StateInfo info = infoOf(index);
    for (auto& hook : s.hooks.hooks)
        hook->onStateEnter(*this, info);
}

bool Animator::play(const std::string& stateName) {
    int index = indexOf(stateName);
    if (index < 0) return false;
    exitCurrent();
    enter(index, 0.0f);
    return true;
}

// Needs a current state. The order of transitions_ is the priority, and "*" does not match a
// transition into the state already current. For a 2 second clip and exitTime 0.5, atEnd holds
// from 1 second on.
const AnimatorTransition* Animator::dueTransition() const {
    const std::string& here = states_[current_].name;
    double normalized = infoOf(current_).normalizedTime;
    for (const auto& t : transitions_) {
        if (t.from != here && !(t.from == "*" && t.to != here)) continue;
        if (indexOf(t.to) < 0) continue;
        if (!t.trigger.empty() && !triggers_.count(t.trigger)) continue;
        // The small tolerance lets a time summed from frame steps count as having reached
        // exitTime.
        if (t.atEnd && normalized < t.exitTime - 1e-6) continue;
        if (t.trigger.empty() && !t.atEnd) continue;
        return &t;
    }
    return nullptr;
}

void Animator::step(double dt) {
    if (states_.empty()) return;
    // An unknown default state gives index -1, which max() turns into the first state.
    if (current_ < 0) enter(defaultState_.empty() ? 0 : std::max(0, indexOf(defaultState_)), 0.0f);
    mixer_.advance(dt, [this](const auto& pose) { applyPose(transform(), pose); });
    StateInfo info = infoOf(current_);
    for (auto& hook : states_[current_].hooks.hooks)
        hook->onStateUpdate(*this, info);
    // A hook may have disabled the controller or jumped to another state.
    if (current_ < 0) return;
    if (const AnimatorTransition* t = dueTransition()) {
        // Used up before any hook runs, so a trigger that an exit or entry hook sets again is kept
        // for a later step.
        if (!t->trigger.empty()) triggers_.erase(t->trigger);
        int to = indexOf(t->to);
        float fade = t->fadeDuration;
        exitCurrent();
        enter(to, fade);
    }
}

} // namespace engine
