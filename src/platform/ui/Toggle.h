#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/EventHook.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Control.h"

namespace engine {

// An on/off switch: a click (down and up on it, by the same pointer) flips it, shows its
// checkmark object while on and fires onValueChanged (scene bindings, then code listeners).
// Not while interactable is off, or a panel group above it is not interactable.
class Toggle : public Control {
    GRIP_COMPONENT(Toggle)
public:
    EventHook onValueChanged;
    std::shared_ptr<AudioClip> clickSound; // heard, flat, on each click that flips it

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    // For showing a stored value: switches without telling anyone.
    void setIsOnWithoutNotify(bool on);

    void onPointerClick(const PointerEvent& e) override;

protected:
    void onCreate() override;

private:
    void show();

    bool isOn_ = false;
    Ref<Object> checkmark_;
};

} // namespace engine
