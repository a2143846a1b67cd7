/*
 * Binds the three fields of a clip request to their names in scenes.
 */
#include "platform/animation/ClipTransition.h"

namespace engine {

GRIP_REGISTER_RECORD(ClipTransition) {
    b.field("clip", &ClipTransition::clip);
    b.field("fadeDuration", &ClipTransition::fadeDuration);
    b.field("speed", &ClipTransition::speed);
}

} // namespace engine
