#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <string>

#include <SDL.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
[[maybe_unused]] const bool audioSystemRegistered = [] {
    SceneSystem::registerFactory("audio", [](Scene& scene) { return std::make_unique<AudioSystem>(scene); });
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
    AudioDevice* device = scene().context().get<AudioDevice>();
    if (device == nullptr) return;
    if (!listener_.get())
        if (Object* camera = scene().findWithTag("MainCamera"))
            listener_ = Ref<Transform>(&camera->transform());
    if (Transform* ear = listener_.get()) device->setListener(ear->position(), ear->right());
    for (AudioSource* source : sources_)
        source->follow();
    device->advance(dt);
}

void AudioSystem::addSource(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::removeSource(AudioSource* source) {
    std::erase(sources_, source);
}

void AudioSystem::playAt(Scene& scene, std::shared_ptr<const AudioClip> clip, glm::vec3 position,
                         float volume, float minDistance, float maxDistance) {
    if (AudioDevice* device = scene.context().get<AudioDevice>())
        device->play(std::move(clip), false, std::clamp(volume, 0.0f, 1.0f),
                     {true, position, minDistance, maxDistance});
}

void AudioSystem::playFlat(Scene& scene, std::shared_ptr<const AudioClip> clip, float volume) {
    if (AudioDevice* device = scene.context().get<AudioDevice>())
        device->play(std::move(clip), false, std::clamp(volume, 0.0f, 1.0f));
}

} // namespace engine
