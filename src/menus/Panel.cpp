#include "menus/Panel.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/WhileAlive.h"
#include "platform/ui/CanvasGroup.h"

GRIP_REGISTER(Panel) {
    b.field("noClicking", &Panel::noClicking);
    b.op("Fade_In", &Panel::Fade_In);
    b.op("Fade_Out", &Panel::Fade_Out);
    b.op("InvokeClick", &Panel::InvokeClick);
}

void Panel::Fade_Out() {
    holdFocus();
    scene()
        .tweens()
        .scale(transform(), glm::vec3(1.0f), kScaleSeconds)
        .onStart(engine::whileAlive(this, &Panel::Activate))
        .onComplete(engine::whileAlive(this, &Panel::ArmClickClose));
}

void Panel::Fade_In() {
    scene()
        .tweens()
        .scale(transform(), glm::vec3(0.0f), kScaleSeconds)
        .onComplete(engine::whileAlive(this, &Panel::Deactivate));
}

// A pop-up lies over the screen it opens from, so while it shows the keys and the pad walk its own
// controls, and the focus goes back to the control that opened it when it closes.
void Panel::holdFocus() {
    auto* group = getComponent<engine::CanvasGroup>();
    if (!group) group = &object().addComponent<engine::CanvasGroup>();
    group->focusScope = true;
}

// The panel is inactive while closed, so only an open panel listens for taps.
void Panel::onUpdate() {
    if (noClicking || !canClickClose) return;
    const engine::Input* input = scene().context().get<engine::Input>();
    if (input && input->pointerDown()) Fade_In();
}

void Panel::InvokeClick() {
    canClickClose = true;
}

void Panel::Deactivate() {
    object().setActive(false);
}

void Panel::Activate() {
    object().setActive(true);
}

void Panel::ArmClickClose() {
    if (!isInvoking()) invoke("InvokeClick", kArmSeconds);
}
