/*
 * Schedules the timed removal with the scene; nothing here cancels it on disabling.
 */
#include "mechanisms/Destoryer.h"

#include "platform/scene/Scene.h"

GRIP_REGISTER(Destoryer) {
    b.field("timer", &Destoryer::timer);
}

void Destoryer::onEnable() {
    scene().destroy(object(), timer);
}
