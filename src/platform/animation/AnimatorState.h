#pragma once

#include <memory>
#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/StateHook.h"

namespace engine {

// One state of an animation controller: {"name", "clip": "<asset id>", "speed", "hooks": [...]}.
struct AnimatorState {
    GRIP_RECORD(AnimatorState)

    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
    StateHookList hooks;
};

// A way out of a state: {"from": "<state>" or "*" for any state, "to", and either "trigger": name
// or "atEnd": true (taken once the state's normalized time reaches exitTime, 1 by default), plus
// "fadeDuration"}. A transition with both needs both.
struct AnimatorTransition {
    GRIP_RECORD(AnimatorTransition)

    std::string from;
    std::string to;
    std::string trigger;
    bool atEnd = false;
    float exitTime = 1.0f;
    float fadeDuration = 0.0f;
};

} // namespace engine
