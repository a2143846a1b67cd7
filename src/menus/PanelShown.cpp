/*
 * Polls the group's raycast blocking on each update and fires on the change from off to on.
 */
#include "menus/PanelShown.h"

GRIP_REGISTER(PanelShown) {
    b.field("onShown", &PanelShown::onShown);
}

void PanelShown::onStart() {
    group_.reset(getComponent<engine::CanvasGroup>());
    // A panel already up at the start fires only after it has closed and opened again.
    wasShown_ = group_ && group_->blocksRaycasts();
}

void PanelShown::onUpdate() {
    engine::CanvasGroup* group = group_.get();
    if (!group) return;
    bool shown = group->blocksRaycasts();
    if (shown && !wasShown_ && onShown.isSet()) onShown.fire();
    wasShown_ = shown;
}
