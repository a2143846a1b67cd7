#pragma once

#include "platform/scene/SceneSystem.h"

namespace engine {

// Moves the app-wide audio device's clock on by each frame's time, so sounds end on the game's
// clock, headless as with a window. A program that put no device in the Context gets a silent one.
class AudioSystem : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene);
    void frameBegin(double dt) override;
};

} // namespace engine
