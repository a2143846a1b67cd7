/*
 * Hooks one listener onto the button on the same object and puts a scale tween between the click
 * and the scene's event. Both modes share isAnimating: it is set when a tween starts and cleared
 * by that tween's completion handler, so the button takes clicks again only once the tween has
 * ended.
 */
#include "menus/btnClicker.h"

#include "platform/scene/Scene.h"
#include "platform/scene/WhileAlive.h"
#include "platform/ui/Button.h"

GRIP_REGISTER(btnClicker) {
    b.field("onClick", &btnClicker::onClick);
    b.field("useToggle", &btnClicker::useToggle);
    b.field("OnActive", &btnClicker::OnActive);
    b.field("OnDeactive", &btnClicker::OnDeactive);
}

void btnClicker::onStart() {
    auto* button = getComponent<engine::Button>();
    if (!button) return;
    // The button may outlive this component; the listener then does nothing.
    button->onClick.addListener(
        engine::whileAlive(this, useToggle ? &btnClicker::OnToggleClick : &btnClicker::OnPulseClick));
}

void btnClicker::OnPulseClick() {
    if (isAnimating) return;
    isAnimating = true;
    scene()
        .tweens()
        .scale(transform(), glm::vec3(kPulseScale), kPulseSeconds)
        .pingPong(1)
        .onComplete(engine::whileAlive(this, &btnClicker::OnPulseComplete));
}

void btnClicker::OnPulseComplete() {
    // Cleared before the event fires, so a click made from within a handler is not dropped.
    isAnimating = false;
    onClick.fire();
}

void btnClicker::OnToggleClick() {
    if (isAnimating) return;
    isAnimating = true;
    // The state flips at the click, so active() already gives the new value while the button is
    // still scaling.
    bool wasActive = isActive;
    isActive = !isActive;
    if (!wasActive)
        scene()
            .tweens()
            .scale(transform(), glm::vec3(kPulseScale), kPulseSeconds)
            .onComplete(engine::whileAlive(this, &btnClicker::OnToggledOn));
    else
        scene()
            .tweens()
            .scale(transform(), glm::vec3(1.0f), kPulseSeconds)
            .onComplete(engine::whileAlive(this, &btnClicker::OnToggledOff));
}

void btnClicker::OnToggledOn() {
    isAnimating = false;
    OnActive.fire();
}

void btnClicker::OnToggledOff() {
    isAnimating = false;
    OnDeactive.fire();
}
