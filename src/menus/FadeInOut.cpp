/*
 * Fades a canvas group in or out, either directly through the two bound methods or from a button
 * click that first pulses the button and requests an advertisement. Both ways meet in startFade,
 * which tracks the running fade in fadeTween and attaches the matching start and completion
 * handlers. A click raises isBusy and a completed fade clears it, so clicks in between are
 * dropped. The names run crosswise: Fade_Out_Method raises alpha from 0 to 1 and shows the panel,
 * Fade_In_Method lowers it and hides the panel.
 */
#include "menus/FadeInOut.h"

#include "ads/AdController.h"
#include "platform/scene/Scene.h"
#include "platform/scene/WhileAlive.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

GRIP_REGISTER(FadeInOut) {
    b.field("FadeIn", &FadeInOut::FadeIn);
    b.field("FadeOut", &FadeInOut::FadeOut);
    b.field("speed", &FadeInOut::speed);
    b.field("btn", &FadeInOut::btn);
    b.field("obj", &FadeInOut::obj);
    b.field("onStart", &FadeInOut::onStartHook);
    b.field("onComplete", &FadeInOut::onComplete);
    b.field("StartOnEnble", &FadeInOut::StartOnEnble);
    b.op("Fade_Out_Method", &FadeInOut::Fade_Out_Method);
    b.op("Fade_In_Method", &FadeInOut::Fade_In_Method);
}

void FadeInOut::onEnable() {
    if (StartOnEnble) onStartHook.fire();
}

void FadeInOut::onStart() {
    // The button may outlive this component; its listeners then do nothing.
    if (FadeOut) {
        if (engine::CanvasGroup* group = obj.get()) {
            // A panel that is to be shown by its button starts transparent and takes no input
            // until a fade starts.
            group->setAlpha(0.0f);
            group->setBlocksRaycasts(false);
            group->setInteractable(false);
        }
        if (engine::Button* b = btn.get())
            b->onClick.addListener(engine::whileAlive(this, &FadeInOut::OnShowButton));
    }
    if (FadeIn)
        if (engine::Button* b = btn.get())
            b->onClick.addListener(engine::whileAlive(this, &FadeInOut::OnHideButton));
}

void FadeInOut::OnShowButton() {
    if (isBusy) return;
    isBusy = true;
    pulseButton(&FadeInOut::ShowAfterPulse);
}

void FadeInOut::OnHideButton() {
    if (isBusy) return;
    isBusy = true;
    pulseButton(&FadeInOut::HideAfterPulse);
}

void FadeInOut::pulseButton(void (FadeInOut::*afterPulse)()) {
    auto then = engine::whileAlive(this, afterPulse);
    engine::Button* b = btn.get();
    // With no button to pulse, the next step runs at once; it must still run, because the end of
    // its fade is what clears isBusy.
    if (!b) return then();
    scene()
        .tweens()
        .scale(b->transform(), glm::vec3(kPulseScale), kPulseSeconds)
        .pingPong(1)
        .onComplete(then);
}

// The fade does not wait for the advertisement; the ad service covers the game while it shows.
void FadeInOut::ShowAfterPulse() {
    if (AdController* ads = AdController::instance.get()) ads->ShowAdInterAd();
    Fade_Out_Method();
}

void FadeInOut::HideAfterPulse() {
    if (AdController* ads = AdController::instance.get()) ads->ShowAdInterAd();
    Fade_In_Method();
}

void FadeInOut::Fade_Out_Method() {
    startFade(0.0f, 1.0f, &FadeInOut::OnShowStart, &FadeInOut::OnShowComplete);
}

void FadeInOut::Fade_In_Method() {
    startFade(1.0f, 0.0f, &FadeInOut::OnHideStart, &FadeInOut::OnHideComplete);
}

// A new fade replaces one still running: two fades writing one panel would leave it to whichever
// ends last, so a hide that ends after a later show would switch the shown panel's input off.
void FadeInOut::startFade(float from, float to, void (FadeInOut::*started)(),
                          void (FadeInOut::*completed)()) {
    engine::TweenRunner& tweens = scene().tweens();
    // Zero stands for no fade under way, so only a fade that has not completed is cancelled.
    if (fadeTween != 0) tweens.cancel(fadeTween);
    fadeTween = tweens.value(lifetime(), from, to, speed, [this](float a) { SetAlpha(a); })
                    .onStart([this, started] { (this->*started)(); })
                    .onComplete([this, completed] {
                        // Cleared before the handler runs, since the handler fires onComplete and
                        // a listener may start another fade; clearing it afterwards would wipe the
                        // new fade's id.
                        fadeTween = 0;
                        (this->*completed)();
                    })
                    .id();
}

void FadeInOut::setInput(bool on) {
    if (engine::CanvasGroup* group = obj.get()) {
        group->setBlocksRaycasts(on);
        group->setInteractable(on);
    }
}

void FadeInOut::OnShowStart() {
    // Input opens as the fade begins, so the panel can be used before it is fully opaque.
    setInput(true);
    onStartHook.fire();
}

// The panel stays usable while it fades away.
void FadeInOut::OnHideStart() {
    setInput(true);
    // With StartOnEnble set, onEnable fires this hook, so a hide leaves it alone; a show fires it
    // either way.
    if (!StartOnEnble) onStartHook.fire();
}

void FadeInOut::SetAlpha(float alpha) {
    if (engine::CanvasGroup* group = obj.get()) group->setAlpha(alpha);
}

void FadeInOut::OnShowComplete() {
    isBusy = false;
    onComplete.fire();
}

void FadeInOut::OnHideComplete() {
    isBusy = false;
    onComplete.fire();
    if (engine::CanvasGroup* group = obj.get()) group->setAlpha(0.0f);
    setInput(false);
}
