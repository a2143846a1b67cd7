/*
 * Switches a whole list of objects off or on, skipping empty references; switching off also fires
 * a hook, once the last object has been dealt with.
 */
#include "mechanisms/EventObjectDisabler.h"

GRIP_REGISTER(EventObjectDisabler) {
    b.field("OnDisables", &EventObjectDisabler::OnDisables);
    b.field("objs", &EventObjectDisabler::objs);
    b.op("DisableObjects", &EventObjectDisabler::DisableObjects);
    b.op("EnableObjects", &EventObjectDisabler::EnableObjects);
}

void EventObjectDisabler::DisableObjects() {
    for (auto& o : objs)
        if (o) o->setActive(false);
    if (OnDisables.isSet()) OnDisables.fire();
}

void EventObjectDisabler::EnableObjects() {
    for (auto& o : objs)
        if (o) o->setActive(true);
}
