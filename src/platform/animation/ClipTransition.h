#pragma once

#include <memory>

#include "platform/animation/AnimationClip.h"
#include "platform/scene/Reflect.h"

namespace engine {

// What a component asks a clip player to play: which clip, over how long a cross-fade, how fast.
// Written in scenes as {"clip": "<asset id>", "fadeDuration": 0.5, "speed": 1}.
struct ClipTransition {
    GRIP_RECORD(ClipTransition)

    std::shared_ptr<AnimationClip> clip;
    float fadeDuration = 0.0f;
    float speed = 1.0f;
};

} // namespace engine
