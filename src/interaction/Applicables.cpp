/*
 * Moves the object to the look ray's layer, then runs Init even when the scene lacks that layer.
 */
#include "interaction/Applicables.h"

#include "platform/scene/Scene.h"

GRIP_REGISTER(Applicables) {
}

// The destructor is pure virtual, yet every derived destructor calls it, so it needs a body.
Applicables::~Applicables() = default;

void Applicables::onStart() {
    if (auto layer = scene().layers().index("Interactable"))
        object().setLayer(*layer);
    else
        log().warning(object().path() +
                      ": the scene names no layer \"Interactable\", so the look ray cannot find it");
    Init();
}
