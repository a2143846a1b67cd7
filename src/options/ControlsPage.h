#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/Toggle.h"

// The settings' Controls page: the game controller's layout, each action's button on a stepper
// (changed there, stored with the settings, and no two actions on one button: the action that had
// the button takes the other's), whether the pad rumbles, and the parts that stay (sticks, Start,
// the D-pad). It lies over the settings panel and closes with its Back, or with the panel.
class ControlsPage : public engine::Component {
    GRIP_COMPONENT(ControlsPage)

    // One stepper an action, in PadControls' order (left hand, right hand, jump, crouch, release,
    // take), its options the buttons in PadControls::buttons() order.
    std::vector<engine::Ref<engine::Stepper>> bindings;
    engine::Ref<engine::Toggle> rumble;
    double fadeSeconds = 0.2;

    void Open();
    void Close();

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void show();
    bool open() const;
};
