/*
 * Turns two scene objects into triggers at start by adding a Pole to each, then reacts to their
 * callbacks. Passing the first just bends the left line; passing the second bends it, sets the
 * completion flag and starts the clip. The references are resolved at each use, and one that is
 * missing skips its own step.
 */
#include "interaction/OpenDoor_M.h"

#include "player/PlayerLocator.h"
#include "player/PlayerShootController.h"

GRIP_REGISTER(OpenDoor_M) {
    b.property("isActionComplete", &OpenDoor_M::isActionComplete, &OpenDoor_M::setIsActionComplete);
    b.field("Pole_1", &OpenDoor_M::Pole_1);
    b.field("Pole_2", &OpenDoor_M::Pole_2);
    b.field("animator", &OpenDoor_M::animator);
    b.field("grobnikBody", &OpenDoor_M::grobnikBody);
    b.field("keyObj", &OpenDoor_M::keyObj);
    b.op("DoAnimation", &OpenDoor_M::DoAnimation);
}

void OpenDoor_M::onStart() {
    hands_.reset(PlayerLocator::hands(scene()));
    // The poles may outlive the door; they then call nobody.
    engine::Ref<OpenDoor_M> self(this);
    if (engine::Object* p = Pole_1.get()) {
        pole1.reset(&p->addComponent<Pole>());
        pole1->subscribe([self] {
            if (OpenDoor_M* door = self.get()) door->firstPole();
        });
    }
    if (engine::Object* p = Pole_2.get()) {
        pole2.reset(&p->addComponent<Pole>());
        pole2->subscribe([self] {
            if (OpenDoor_M* door = self.get()) door->secondPole();
        });
    }
    key = keyObj;
    if (Key* k = key.get()) {
        k->msg = kPickupMessage;
        k->CheckEventIntialization();
        // The listener holds the pickup alone, so it does not depend on the door.
        k->OnComplete.addListener([pickup = engine::Ref<engine::Object>(&k->object())] {
            if (engine::Object* o = pickup.get()) o->setActive(false);
        });
    }
}

void OpenDoor_M::bendLine(int index, engine::Object* pole) {
    // Without a "Point" child the line stays as it is, yet the second pole still goes on to the
    // clip.
    const engine::Object* marker = pole ? pole->child("Point") : nullptr;
    if (!marker) return;
    if (PlayerShootController* hands = hands_.get()) hands->Left.Bend(index, marker->transform().position());
}

void OpenDoor_M::firstPole() {
    bendLine(1, Pole_1.get());
}

void OpenDoor_M::secondPole() {
    bendLine(2, Pole_2.get());
    // DoAnimation returns early while this flag is false, so it must be set first.
    actionComplete_ = true;
    DoAnimation();
}

void OpenDoor_M::DoAnimation() {
    engine::Animation* player = animator.get();
    if (!actionComplete_ || !player || player->isPlaying(grobnikBody)) return;
    player->crossFade(grobnikBody);
}
