#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSystem.h"

namespace engine {

class AudioSource;
class Transform;

// Moves the app-wide audio device's clock on by each frame's time, so sounds end on the game's
// clock, headless as with a window. A program that put no device in the Context gets one: the SDL
// sound output when the game has a window, else (or when that fails) the silent device.
//
// Each frame it also puts the listener where the main camera (the object tagged "MainCamera") is
// and moves each spatial source's sound to where its object is.
class AudioSystem : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene);
    void frameBegin(double dt) override;

    // A one-off sound from a point in the world, for game code that has no source of its own (a
    // key taken, a door, glass): placed as a spatial source with these distances would be.
    static void playAt(Scene& scene, std::shared_ptr<const AudioClip> clip, glm::vec3 position,
                       float volume = 1.0f, float minDistance = 1.0f, float maxDistance = 30.0f);
    // A one-off sound that is the same in both ears (a button, a panel appearing).
    static void playFlat(Scene& scene, std::shared_ptr<const AudioClip> clip, float volume = 1.0f);

    void addSource(AudioSource* source);
    void removeSource(AudioSource* source);

private:
    std::vector<AudioSource*> sources_;
    Ref<Transform> listener_;
    std::uint64_t searchedAt_ = ~std::uint64_t(0);
};

} // namespace engine
