#include "menus/btnClicker.h"

#include "platform/scene/Scene.h"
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
    engine::Ref<btnClicker> self(this);
    if (useToggle)
        button->onClick.addListener([self] {
            if (btnClicker* c = self.get()) c->OnToggleClick();
        });
    else
        button->onClick.addListener([self] {
            if (btnClicker* c = self.get()) c->OnPulseClick();
        });
}

void btnClicker::OnPulseClick() {
    if (isAnimating) return;
    isAnimating = true;
    engine::Ref<btnClicker> self(this);
    scene().tweens().scale(transform(), glm::vec3(kPulseScale), kPulseSeconds).pingPong(1).onComplete([self] {
        if (btnClicker* c = self.get()) c->OnPulseComplete();
    });
}

void btnClicker::OnPulseComplete() {
    isAnimating = false;
    onClick.fire();
}

void btnClicker::OnToggleClick() {
    if (isAnimating) return;
    isAnimating = true;
    bool wasActive = isActive;
    isActive = !isActive;
    engine::Ref<btnClicker> self(this);
    if (!wasActive)
        scene().tweens().scale(transform(), glm::vec3(kPulseScale), kPulseSeconds).onComplete([self] {
            if (btnClicker* c = self.get()) c->OnToggledOn();
        });
    else
        scene().tweens().scale(transform(), glm::vec3(1.0f), kPulseSeconds).onComplete([self] {
            if (btnClicker* c = self.get()) c->OnToggledOff();
        });
}

void btnClicker::OnToggledOn() {
    isAnimating = false;
    OnActive.fire();
}

void btnClicker::OnToggledOff() {
    isAnimating = false;
    OnDeactive.fire();
}
