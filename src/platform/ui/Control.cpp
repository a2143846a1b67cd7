/*
 * Asks the groups only when the control's own switch is on.
 */
#include "platform/ui/Control.h"

#include "platform/ui/UiSystem.h"

namespace engine {

bool Control::isInteractable() const {
    return interactable_ && UiSystem::groupsAllowInteraction(object());
}

} // namespace engine
