#pragma once

#include "platform/scene/SceneSystem.h"

namespace engine {

// Moves the app-wide audio device's clock on by each frame's time, so sounds end on the game's
// clock, headless as with a window. A program that put no device in the Context gets one: the SDL
// sound output when the game has a window, else (or when that fails) the silent device.
class AudioSystem : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene);
    void frameBegin(double dt) override;
};

} // namespace engine
