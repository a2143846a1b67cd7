#pragma once

#include "platform/scene/Component.h"

// Gives a button its feel: a plain click pulses the button up to 1.2 and back in 0.2 s and only
// then fires onClick; a toggle click grows it to 1.2 (on) or shrinks it back to 1 (off) in 0.1 s,
// then fires OnActive or OnDeactive. Clicks that come while the animation runs are dropped, so a
// burst of taps is one click. The mode is read once, before the first frame.
class btnClicker : public engine::Component {
    GRIP_COMPONENT(btnClicker)

    engine::EventHook onClick;
    bool useToggle = false;
    engine::EventHook OnActive;
    engine::EventHook OnDeactive;

    static constexpr float kPulseScale = 1.2f;
    static constexpr double kPulseSeconds = 0.1;

    bool active() const { return isActive; }

protected:
    void onStart() override;

private:
    void OnPulseClick();
    void OnPulseComplete();
    void OnToggleClick();
    void OnToggledOn();
    void OnToggledOff();

    bool isAnimating = false;
    bool isActive = false;
};
