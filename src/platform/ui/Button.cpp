/*
 * Registers a button's scene fields and turns a pointer click into a sound and the onClick event.
 */
#include "platform/ui/Button.h"

#include "platform/audio/AudioSystem.h"
#include "platform/ui/UiSystem.h"

namespace engine {

GRIP_REGISTER(Button) {
    b.property<bool>("interactable", &Button::interactable, &Button::setInteractable);
    b.field("onClick", &Button::onClick);
    b.field("clickSound", &Button::clickSound);
    b.field("pressedScale", &Button::pressedScale);
    b.field("pressedShade", &Button::pressedShade);
    b.field("disabledAlpha", &Button::disabledAlpha);
    b.field("focusFirst", &Button::focusFirst);
}

// Code may add listeners to a button the scene gave no bindings.
void Button::onCreate() {
    onClick.create();
}

void Button::onPointerClick(const PointerEvent&) {
    // Checked at the click itself, so a button switched off during the press stays silent.
    if (!isInteractable()) return;
    // Played before the listeners run, whatever they then do.
    if (clickSound) AudioSystem::playFlat(scene(), clickSound, 0.8f);
    onClick.fire();
}

} // namespace engine
