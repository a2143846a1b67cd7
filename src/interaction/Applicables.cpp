#include "interaction/Applicables.h"

#include "platform/core/Layers.h"

GRIP_REGISTER(Applicables) {
}

Applicables::~Applicables() = default;

void Applicables::onStart() {
    object().setLayer(engine::Layers::Interactable);
    Init();
}
