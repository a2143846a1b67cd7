#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/animation/AnimatorState.h"
#include "platform/animation/ClipMixer.h"
#include "platform/scene/Component.h"

namespace engine {

// An animation controller: named states that each play a clip, transitions between them at the
// end of a clip or on a trigger, and per-state hooks. Each after-update step, in this order:
//  1. the first step enters the default state (its hooks' entry runs);
//  2. clips advance and pose the object;
//  3. the current state's hooks get their update with the state's normalized time;
//  4. the first transition out of the current state whose condition holds is taken: the state's
//     hooks' exit runs, the new state's clip fades in, the new state's hooks' entry runs. Its
//     first update comes with the next step.
// Triggers stay set until a transition uses them or they are reset. Disabling the controller
// stops its clips without exit calls; enabling it again starts over in the default state.
class Animator : public Component {
    GRIP_COMPONENT(Animator)

    void setTrigger(std::string name);
    void resetTrigger(std::string name);
    bool isTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
    // Goes to a state at once (exit and entry hooks run, no fade); false when there is no such state.
    bool play(const std::string& stateName);
    void playOp(std::string stateName) { play(stateName); }

    // The current state's name, empty before the first step.
    const std::string& currentStateName() const;
    bool isInState(const std::string& name) const { return current_ >= 0 && currentStateName() == name; }
    StateInfo currentStateInfo() const;
    AnimatorState* findState(const std::string& name);
    ClipMixer& mixer() { return mixer_; }

    void step(double dt);

protected:
    void onCreate() override;
    void onDisable() override;
    void onLateUpdate() override;

private:
    int indexOf(const std::string& name) const;
    StateInfo infoOf(int index) const;
    void enter(int index, float fadeSeconds);
    void exitCurrent();
    const AnimatorTransition* dueTransition() const;

    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string defaultState_;
    std::set<std::string> triggers_;
    ClipMixer mixer_;
    int current_ = -1;
};

} // namespace engine
