/*
 * Puts a pickable on the look ray's layer and makes it vanish when taken.
 */
#include "interaction/InteractableObject.h"

#include "platform/scene/Scene.h"

GRIP_REGISTER(InteractableObject) {
    b.field("Details", &InteractableObject::Details);
    b.property("isActionComplete", &InteractableObject::isActionComplete,
               &InteractableObject::setIsActionComplete);
    b.op("DoAnimation", &InteractableObject::DoAnimation);
}

void InteractableObject::onStart() {
    if (auto layer = scene().layers().index("Interactable"))
        object().setLayer(*layer);
    else
        log().warning(object().path() +
                      ": the scene names no layer \"Interactable\", so the look ray cannot find it");
}

// Switches the object off rather than destroying it, so Details remains readable. If its streak
// was showing, the scanner's next step treats it as gone.
void InteractableObject::DoAnimation() {
    object().setActive(false);
}
