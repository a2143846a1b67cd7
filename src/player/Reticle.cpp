#include "player/Reticle.h"

#include "menus/GameCover.h"
#include "platform/scene/Scene.h"

GRIP_REGISTER(Reticle) {
    b.field("coveredBy", &Reticle::coveredBy);
    b.readOnly("shown", &Reticle::shown_);
}

void Reticle::onCreate() {
    // The panels fade in while the game's clock stands still.
    setRunsWhilePaused(true);
}

bool Reticle::covered() const {
    return gameCovered(scene(), coveredBy);
}

// Written only when it changes.
void Reticle::onLateUpdate() {
    const bool show = !covered();
    if (show == shown_) return;
    shown_ = show;
    if (engine::CanvasGroup* group = getComponent<engine::CanvasGroup>()) group->setAlpha(show ? 1.0f : 0.0f);
}
