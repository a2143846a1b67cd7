#pragma once

#include "platform/scene/Component.h"
#include "platform/tween/TweenRunner.h"

namespace engine {

// A panel group: its alpha multiplies everything drawn under it; interactable off keeps its buttons
// from firing; blocksRaycasts off lets pointers pass through to whatever lies beneath. A group at
// alpha 0 that is not interactable lets pointers through too: a faded-out panel must not eat taps.
class CanvasGroup : public Component {
    GRIP_COMPONENT(CanvasGroup)

public:
    LayoutPart layoutPart() const override { return LayoutPart::Group; }

    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on);

    // Fades the group's alpha from where it is now to `to`; the fade ends quietly with the group.
    // An unscaled fade runs on the user interface's clock, so it plays while the game is paused.
    Tween fadeTo(float to, double duration, bool unscaled = false);
    // A panel shown (taking input at once, fading in) or hidden (letting input through at once,
    // fading out) on the interface's clock, so it works while the game is paused.
    void showPanel(bool on, double fadeSeconds);

    // A panel that holds the keys' and the pad's focus while it is up (shown and interactable): the
    // pause, the settings, a chapter's end. The arrows then walk its controls, not the player.
    bool focusScope = false;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

} // namespace engine
