/*
 * Binds the members of a state and of a transition to the field names that scene data uses, the
 * element types of the two lists an Animator registers as its own fields.
 */
#include "platform/animation/AnimatorState.h"

namespace engine {

GRIP_REGISTER_RECORD(AnimatorState) {
    b.field("name", &AnimatorState::name);
    b.field("clip", &AnimatorState::clip);
    b.field("speed", &AnimatorState::speed);
    b.field("hooks", &AnimatorState::hooks);
}

GRIP_REGISTER_RECORD(AnimatorTransition) {
    b.field("from", &AnimatorTransition::from);
    b.field("to", &AnimatorTransition::to);
    b.field("trigger", &AnimatorTransition::trigger);
    b.field("atEnd", &AnimatorTransition::atEnd);
    b.field("exitTime", &AnimatorTransition::exitTime);
    b.field("fadeDuration", &AnimatorTransition::fadeDuration);
}

} // namespace engine
