/*
 * Shows a door's line in the shared message box, arms the box's button and plays the opening clip.
 * A press runs DoAnimation and then HideMessage. The isActionComplete flag, set by an event on the
 * running clip, stops later messages, arming and openings.
 */
#include "interaction/Door.h"

#include "interaction/WorldSound.h"

#include "interaction/UIManager.h"

GRIP_REGISTER(Door) {
    b.inherit<Applicables>();
    b.field("isActionComplete", &Door::isActionComplete);
    b.field("msg", &Door::msg);
    b.field("animator", &Door::animator);
    b.field("doorAnimation", &Door::doorAnimation);
    b.field("openSound", &Door::openSound);
    b.op("DoAnimation", &Door::DoAnimation);
    b.op("ShowMessage", &Door::ShowMessage);
    b.op("ButtonClick", &Door::ButtonClick);
    b.op("HideMessage", &Door::HideMessage);
}

void Door::ShowMessage(UIManager& manager) {
    InteractableUI* box = manager.messageBox.get();
    if (isActionComplete || !box) return;
    box->ShowMsg();
    box->SetUIDetails(msg);
}

// The listener holds handles because it can outlive this call; if the door is gone by the time of
// the press, nothing runs.
void Door::ButtonClick(UIManager& manage) {
    InteractableUI* box = manage.messageBox.get();
    btnClicker* button = box ? box->btn.get() : nullptr;
    if (isActionComplete || !button) return;
    button->onClick.addListener([door = engine::Ref<Door>(this), ui = engine::Ref<UIManager>(&manage)] {
        if (Door* d = door.get()) {
            d->DoAnimation();
            if (UIManager* m = ui.get()) d->HideMessage(*m);
        }
    });
}

void Door::HideMessage(UIManager& manager) {
    if (InteractableUI* box = manager.messageBox.get()) box->HideMsg();
}

// Two guards cover the whole opening: isPlaying from the start, isActionComplete from three
// quarters on. For a 2 second clip the flag turns true at 1.5 seconds. The sound waits for a valid
// clip state, so an opening that fails to start is silent.
void Door::DoAnimation() {
    engine::Animation* player = animator.get();
    if (!player || !doorAnimation.clip) return;
    // Open already, or on its way: played again, the clip would drop the door shut and raise it.
    if (isActionComplete || player->isPlaying(doorAnimation)) return;
    engine::ClipState* state = player->crossFade(doorAnimation);
    if (!state) return;
    playWorldSound(scene(), openSound, transform().position(), 2.0f, 30.0f);
    state->addEvent(kOpenAt, [door = engine::Ref<Door>(this)] {
        if (Door* d = door.get()) d->isActionComplete = true;
    });
}
