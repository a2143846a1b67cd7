/*
 * Binds the colour and raycast switch through their accessors, for graphic types to inherit.
 */
#include "platform/ui/Graphic.h"

namespace engine {

GRIP_REGISTER(Graphic) {
    b.property("colour", &Graphic::colour, &Graphic::setColour);
    b.property("raycastTarget", &Graphic::raycastTarget, &Graphic::setRaycastTarget);
}

} // namespace engine
