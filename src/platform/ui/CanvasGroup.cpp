/*
 * Keeps a panel's opacity and input switches and reports real changes to the UI. Fades are value
 * tweens that call setAlpha at each step, so they take the same path as a direct call.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace engine {

GRIP_REGISTER(CanvasGroup) {
    b.property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha);
    b.property("interactable", &CanvasGroup::interactable, &CanvasGroup::setInteractable);
    b.property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::setBlocksRaycasts);
    b.field("focusScope", &CanvasGroup::focusScope);
}

Tween CanvasGroup::fadeTo(float to, double duration, bool unscaled) {
    TweenRunner& runner = unscaled ? scene().uiTweens() : scene().tweens();
    // The start is the alpha at this call, even if a delay is added later. The group's lifetime
    // owns the tween, which keeps the captured this from being used after the group is gone.
    return runner.value(lifetime(), alpha_, to, duration, [this](float a) { setAlpha(a); });
}

void CanvasGroup::showPanel(bool on, double fadeSeconds) {
    setInteractable(on);
    setBlocksRaycasts(on);
    fadeTo(on ? 1.0f : 0.0f, fadeSeconds, true);
}

// The layout carries the groups' values down to the elements it lists.
void CanvasGroup::setAlpha(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    // Compared after clamping, so 1.5 on a fully opaque group changes nothing.
    if (alpha == alpha_) return;
    alpha_ = alpha;
    if (!attached()) return;
    if (UiSystem* ui = scene().system<UiSystem>())
        ui->groupFaded();
    else
        scene().markLayoutDirty();
}

void CanvasGroup::setInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    if (attached()) scene().markLayoutDirty();
}

void CanvasGroup::setBlocksRaycasts(bool on) {
    if (on == blocksRaycasts_) return;
    blocksRaycasts_ = on;
    if (attached()) scene().markLayoutDirty();
}

} // namespace engine
