#include "interaction/InteractableObject.h"

#include "platform/core/Layers.h"

GRIP_REGISTER(InteractableObject) {
    b.field("Details", &InteractableObject::Details);
    b.property("isActionComplete", &InteractableObject::isActionComplete,
               &InteractableObject::setIsActionComplete);
    b.op("DoAnimation", &InteractableObject::DoAnimation);
}

void InteractableObject::onStart() {
    object().setLayer(engine::Layers::Interactable);
}

void InteractableObject::DoAnimation() {
    object().setActive(false);
}
