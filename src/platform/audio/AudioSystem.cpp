#include "platform/audio/AudioSystem.h"

#include <string>

#include <SDL.h>

#include "platform/audio/AudioDevice.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
[[maybe_unused]] const bool audioSystemRegistered = [] {
    SceneSystem::registerFactory("audio", 60,
                                 [](Scene& scene) { return std::make_unique<AudioSystem>(scene); });
    return true;
}();
} // namespace

AudioSystem::AudioSystem(Scene& scene) : SceneSystem(scene) {
    Context& context = scene.context();
    if (context.get<AudioDevice>()) return;
    // The sound card is for a game with a window; headless runs and tests stay silent and exact.
    if (context.hasDisplay()) {
        std::string error = "SDL audio: ";
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            if (auto device = AudioDevice::openSdl(&error)) {
                context.set(std::move(device));
                return;
            }
        } else {
            error += SDL_GetError();
        }
        context.log().warning("no sound (" + error + "); playing silently");
    }
    context.set(AudioDevice::createSilent());
}

void AudioSystem::frameBegin(double dt) {
    if (AudioDevice* device = scene().context().get<AudioDevice>()) device->advance(dt);
}

} // namespace engine
