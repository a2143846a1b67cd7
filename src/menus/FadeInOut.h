#pragma once

#include "platform/scene/Component.h"

namespace engine {
class Button;
class CanvasGroup;
} // namespace engine

// Fades a panel group in and out over `speed` seconds.
// On purpose: the names say the reverse of what they do (the scenes' bindings use them): Fade_Out_Method
// makes the panel appear (and take input), Fade_In_Method makes it disappear. With FadeOut on, the panel
// starts hidden and a press on `btn` shows it; with FadeIn on, a press on `btn` hides it. A press pulses the
// button, asks the ad adapter for an interstitial, then fades without waiting for the advertisement; presses
// during that fade are ignored (isBusy). With both flags on, a press only shows: the first listener sets
// isBusy before the second one looks.
class FadeInOut : public engine::Component {
    GRIP_COMPONENT(FadeInOut)

    bool FadeIn = false;
    bool FadeOut = false;
    float speed = 0.5f;
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::CanvasGroup> obj;
    // Written "onStart" in scenes; in code the name belongs to the start step.
    engine::EventHook onStartHook;
    engine::EventHook onComplete;
    bool StartOnEnble = false;

    static constexpr float kPulseScale = 1.2f;
    static constexpr double kPulseSeconds = 0.1;

    void Fade_Out_Method();
    void Fade_In_Method();

    bool busy() const { return isBusy; }

protected:
    void onEnable() override;
    void onStart() override;

private:
    void OnShowButton();
    void ShowAfterPulse();
    void OnHideButton();
    void HideAfterPulse();
    void OnShowStart();
    void OnHideStart();
    void SetAlpha(float alpha);
    void OnShowComplete();
    void OnHideComplete();

    void pulseButton(void (FadeInOut::*afterPulse)());
    void startFade(float from, float to, void (FadeInOut::*started)(), void (FadeInOut::*completed)());
    void setInput(bool on);

    bool isBusy = false;
    int fadeTween = 0;
};
