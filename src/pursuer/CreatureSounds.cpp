#include "pursuer/CreatureSounds.h"

#include <glm/geometric.hpp>

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Scene.h"
#include "pursuer/brumvel_body_controller.h"

GRIP_REGISTER(CreatureSounds) {
    b.field("stepSound", &CreatureSounds::stepSound);
    b.field("growlSound", &CreatureSounds::growlSound);
    b.field("voice", &CreatureSounds::voice);
    b.field("agent", &CreatureSounds::agent);
    b.field("stepInterval", &CreatureSounds::stepInterval);
    b.field("growlInterval", &CreatureSounds::growlInterval);
    b.field("stepVolume", &CreatureSounds::stepVolume);
    b.field("stepMinDistance", &CreatureSounds::stepMinDistance);
    b.field("stepMaxDistance", &CreatureSounds::stepMaxDistance);
}

void CreatureSounds::onStart() {
    creature_.reset(getComponent<brumvel_body_controller>());
    cadence_.restart(stepInterval);
}

void CreatureSounds::onUpdate() {
    const float dt = scene().deltaTime();
    // Hunting from the moment it sets off after the player, not while it still stands and stares.
    const brumvel_body_controller* creature = creature_.get();
    const engine::NavMeshAgent* a = agent.get();
    const bool hunting = creature && creature->chasing() && a && a->hasPath();
    if (hunting && !wasHunting_) {
        // Its steps follow within a second: their sound is converted now, with the growl's, so no
        // frame of the walk does it.
        if (stepSound) stepSound->decode();
        growl();
        untilGrowl_ = growlInterval;
    } else if (hunting) {
        untilGrowl_ -= dt;
        if (untilGrowl_ <= 0.0f) {
            growl();
            untilGrowl_ += growlInterval;
        }
    }
    wasHunting_ = hunting;

    // The agent's own velocity: a creature carried to a spot or standing at its goal makes no steps.
    const glm::vec3 v = a && a->isActiveAndEnabled() ? a->velocity() : glm::vec3(0.0f);
    if (!cadence_.advance(glm::length(glm::vec3(v.x, 0.0f, v.z)) >= 0.5f, dt, stepInterval)) return;
    engine::AudioSystem::playAt(scene(), stepSound, transform().position(), stepVolume, stepMinDistance,
                                stepMaxDistance);
}

void CreatureSounds::growl() {
    if (!growlSound) return;
    ++growls_;
    if (engine::AudioSource* source = voice.get(); source && source->isActiveAndEnabled()) {
        source->setClip(growlSound);
        source->play();
    } else {
        engine::AudioSystem::playAt(scene(), growlSound, transform().position(), 1.0f, 4.0f, 45.0f);
    }
}
