/*
 * Adds callbacks to a play at normalized times, 0.5 being halfway through a pass.
 */
#include "platform/animation/ClipState.h"

namespace engine {

void ClipState::addEvent(double normalizedTime, std::function<void()> callback) {
    events_.push_back(Event{normalizedTime, std::move(callback)});
}

} // namespace engine
