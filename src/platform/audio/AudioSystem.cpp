#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <string>

#include <dlfcn.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/SdlLibrary.h"

namespace engine {

namespace {
[[maybe_unused]] const bool audioSystemRegistered = [] {
    SceneSystem::registerFactory("audio", [](Scene& scene) { return std::make_unique<AudioSystem>(scene); });
    return true;
}();
// ALSA prints its own lines to standard error while SDL looks for a sound card on a machine that has
// none (eight of them before our one "no sound" line). SDL loads the library itself, so its error
// handler is set through the same library, loaded here first; where there is no ALSA (a phone, a
// machine without it) there is nothing to quieten.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {
}

void quietenAlsaErrors() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (alsa == nullptr) return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(&ignoreAlsaError);
        // Kept loaded: SDL uses this same copy, and the handler lives in it.
        return true;
    }();
    (void)done;
}

} // namespace

AudioSystem::AudioSystem(Scene& scene) : SceneSystem(scene) {
    Context& context = scene.context();
    if (context.get<AudioDevice>()) return;
    // The sound card is for a game with a window; headless runs and tests stay silent and exact.
    if (context.playsSound()) {
        std::string error = "SDL audio: ";
        std::string why;
        quietenAlsaErrors();
        if (const SdlLibrary* sdl = SdlLibrary::load(&why); sdl == nullptr) {
            error += why;
        } else if (sdl->InitSubSystem(SDL_INIT_AUDIO) == 0) {
            if (auto device = AudioDevice::openSdl(&error)) {
                context.set(std::move(device));
                return;
            }
        } else {
            error += sdl->GetError();
        }
        context.log().warning("no sound (" + error + "); playing silently");
    }
    context.set(AudioDevice::createSilent());
}

void AudioSystem::frameBegin(double dt) {
    AudioDevice* device = scene().context().get<AudioDevice>();
    if (device == nullptr) return;
    // A scene without a main camera is searched again only once its objects have changed.
    if (!listener_.get() && scene().objectsVersion() != searchedAt_) {
        searchedAt_ = scene().objectsVersion();
        if (Object* camera = scene().findWithTag("MainCamera"))
            listener_ = Ref<Transform>(&camera->transform());
    }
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
