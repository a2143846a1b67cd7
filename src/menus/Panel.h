#pragma once

#include "platform/scene/Component.h"

// A pop-up panel that opens by growing to full size and closes by shrinking away.
// On purpose: Fade_Out opens it and Fade_In closes it (the scenes' bindings use those names). Two seconds
// after its first opening has finished, a tap anywhere on the screen closes it; from then on every later
// opening can be closed by a tap at once. With noClicking on, only Fade_In closes it. While open it
// holds the keys' and the pad's focus (a focus panel group of its own): its controls are walked, not
// those of the screen behind it.
class Panel : public engine::Component {
    GRIP_COMPONENT(Panel)

    bool noClicking = false;

    static constexpr double kScaleSeconds = 0.1;
    static constexpr double kArmSeconds = 2.0;

    void Fade_In();
    void Fade_Out();

    bool clickCloseArmed() const { return canClickClose; }

protected:
    void onUpdate() override;

private:
    void InvokeClick();
    void Deactivate();
    void Activate();
    void ArmClickClose();
    void holdFocus();

    bool canClickClose = false;
};
