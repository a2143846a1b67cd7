#include "platform/audio/AudioSystem.h"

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
    if (!scene.context().get<AudioDevice>()) scene.context().set(AudioDevice::createSilent());
}

void AudioSystem::frameBegin(double dt) {
    if (AudioDevice* device = scene().context().get<AudioDevice>()) device->advance(dt);
}

} // namespace engine
