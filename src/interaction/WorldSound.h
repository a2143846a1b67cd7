#pragma once

#include <memory>

#include <glm/vec3.hpp>

namespace engine {
struct AudioClip;
class Scene;
} // namespace engine

// A one-off sound of the level's things (a key taken, a door opening, glass breaking), heard from
// where it happens. While the level is starting up it stays quiet: that is when a saved chapter
// puts its doors and keys back as the player left them, which is no event to hear.
void playWorldSound(engine::Scene& scene, const std::shared_ptr<engine::AudioClip>& clip, glm::vec3 position,
                    float minDistance = 2.0f, float maxDistance = 30.0f);

// How long the start-up lasts, in seconds of scene time.
inline constexpr double kWorldSoundQuietStart = 0.25;
