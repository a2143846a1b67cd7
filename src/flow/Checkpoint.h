#pragma once

#include <string>

#include "platform/scene/Component.h"

// A place in a chapter of several steps, after a step that is hard to do again. Reach() (bound
// to what completes the step) stores 1 under Identifier. When the player retries the chapter after
// being caught, the game flow replays OnRestore of every checkpoint reached, in scene order, so
// the chapter is laid out as it was (doors open, the creature awake), and starts the player at the
// last one: at its position, facing along its rotation, the way on. Any other start of the chapter
// clears them.
class Checkpoint : public engine::Component {
    GRIP_COMPONENT(Checkpoint)

    std::string Identifier;
    engine::EventHook OnRestore;

    void Reach();

    bool reached() const;
    void Restore();
    void Clear();
};
