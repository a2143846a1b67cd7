/*
 * Scaling the step by deltaTime() keeps the spin equally fast at any frame rate.
 */
#include "mechanisms/rotateObj.h"

GRIP_REGISTER(rotateObj) {
}

void rotateObj::onUpdate() {
    transform().rotate({0.0f, 0.0f, kDegreesPerSecond * deltaTime()});
}
