#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/EventHook.h"
#include "platform/ui/Control.h"

namespace engine {

// A button: a click (down and up on it, by the same pointer) fires onClick, scene bindings first,
// then code listeners (onClick.addListener). Not while interactable is off, or a panel group above
// it is not interactable. While a finger holds it down (and is still on it) it looks pressed:
// shrunk to pressedScale about its centre and darkened to pressedShade, with all that is on it.
// Switched off, it can look it: faded to disabledAlpha.
class Button : public Control {
    GRIP_COMPONENT(Button)

public:
    LayoutPart layoutPart() const override { return LayoutPart::Button; }

    EventHook onClick;
    std::shared_ptr<AudioClip> clickSound; // heard, flat, on each click that counts
    float pressedScale = 0.93f;
    float pressedShade = 0.72f;
    // How opaque it and all that is on it draw while its own interactable switch is off (a
    // stepper's arrow at the end of its range); 1 draws it as it is.
    float disabledAlpha = 1.0f;
    // The control the keys' and the pad's focus starts on when its screen or panel comes up: the one
    // a player most likely wants (Play, Resume, Continue).
    bool focusFirst = false;

    void onPointerClick(const PointerEvent& e) override;

protected:
    void onCreate() override;
};

} // namespace engine
