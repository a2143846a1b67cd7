/*
 * Forwards a one-off clip to the audio system at volume 1.0.
 */
#include "interaction/WorldSound.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Scene.h"

void playWorldSound(engine::Scene& scene, const std::shared_ptr<engine::AudioClip>& clip, glm::vec3 position,
                    float minDistance, float maxDistance) {
    // Dropped sounds are not queued; at exactly 0.25 s one plays.
    if (!clip || scene.time() < kWorldSoundQuietStart) return;
    engine::AudioSystem::playAt(scene, clip, position, 1.0f, minDistance, maxDistance);
}
