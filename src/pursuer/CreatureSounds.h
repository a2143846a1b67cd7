#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Component.h"
#include "player/StepCadence.h"

class brumvel_body_controller;

// What the player hears of the creature, placed where it is so that it carries through walls
// before the creature is seen: heavy steps at its pace while its agent walks, and a growl when
// it sets off on the hunt and again every growlInterval seconds while it hunts. The growl plays on
// the creature's own spatial source (voice), so it moves with it; a dead or idle creature is quiet.
class CreatureSounds : public engine::Component {
    GRIP_COMPONENT(CreatureSounds)
public:
    std::shared_ptr<engine::AudioClip> stepSound;
    std::shared_ptr<engine::AudioClip> growlSound;
    engine::Ref<engine::AudioSource> voice;
    engine::Ref<engine::NavMeshAgent> agent;
    float stepInterval = 0.55f;
    float growlInterval = 7.0f;
    float stepVolume = 0.9f;
    // The steps' distances: full within the first, gone at the second.
    float stepMinDistance = 3.0f;
    float stepMaxDistance = 35.0f;

    int stepsTaken() const { return cadence_.steps(); }
    int growls() const { return growls_; }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void growl();

    engine::Ref<brumvel_body_controller> creature_;
    StepCadence cadence_;
    float untilGrowl_ = 0.0f;
    bool wasHunting_ = false;
    int growls_ = 0;
};
