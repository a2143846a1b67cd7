#pragma once

#include <string>

#include "platform/animation/StateHook.h"
#include "platform/scene/Ref.h"

class GameManager;

// Attached to a state of a scripted animation: while the state plays, the player keeps facing
// the animated object's "LookAt" child. Once the state has played 95 % of its length the look
// is stored as shown under pref_Key and never turns the player again on this device. States
// that keep the default key share one flag.
class LookTowardAnimation : public engine::StateHook {
    GRIP_STATE_HOOK(LookTowardAnimation)

    std::string pref_Key = "none";
    engine::Ref<GameManager> manager;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> lookAtPoint;

    static constexpr double kShownAt = 0.95;

    void onStateEnter(engine::Animator& animator, const engine::StateInfo& state) override;
    void onStateUpdate(engine::Animator& animator, const engine::StateInfo& state) override;
};
