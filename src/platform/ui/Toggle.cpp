/*
 * Clicks and scripted changes meet in setIsOn, which stores the state, matches the checkmark to it
 * and only then tells listeners.
 */
#include "platform/ui/Toggle.h"

#include "platform/audio/AudioSystem.h"
#include "platform/ui/UiSystem.h"

namespace engine {

GRIP_REGISTER(Toggle) {
    b.field("isOn", &Toggle::isOn_);
    b.property<bool>("interactable", &Toggle::interactable, &Toggle::setInteractable);
    b.field("checkmark", &Toggle::checkmark_);
    b.field("clickSound", &Toggle::clickSound);
    b.field("onValueChanged", &Toggle::onValueChanged);
    b.op("SetIsOn", &Toggle::setIsOn);
}

void Toggle::onCreate() {
    onValueChanged.create();
    show();
}

void Toggle::show() {
    // With no checkmark object to show, the toggle still switches and notifies.
    if (Object* mark = checkmark_.get()) mark->setActive(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    show();
}

void Toggle::setIsOn(bool on) {
    // Setting the present value again fires nothing, so a listener may write the same value back
    // without looping.
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    onValueChanged.fire();
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (!isInteractable()) return;
    if (clickSound) AudioSystem::playFlat(scene(), clickSound, 0.8f);
    setIsOn(!isOn_);
}

} // namespace engine
