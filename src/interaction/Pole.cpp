#include "interaction/Pole.h"

#include "platform/physics/Collider.h"

GRIP_REGISTER(Pole) {
    b.field("_OnEventComplete", &Pole::_OnEventComplete);
    b.property("isActionComplete", &Pole::isActionComplete, &Pole::setIsActionComplete);
}

// Every entry tells everyone again: a pole has no memory of having been passed.
void Pole::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    actionComplete_ = true;
    OnComplete.fire();
    if (_OnEventComplete.isSet()) _OnEventComplete.fire();
}
