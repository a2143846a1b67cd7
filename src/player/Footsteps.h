#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "player/StepCadence.h"

namespace engine {
class CharacterController;
}

// The player's footsteps: while the body walks on the ground, a step every stepInterval seconds,
// with the clip of the floor's kind of surface (the material of what is underfoot; concrete when
// it names none). Standing, jumping and falling make no steps; the jump and the landing have
// their own sounds in PlayerMotor.
//
// The player's steps are the listener's own body, so they sound flat, the same in both ears: a step
// placed where the feet were would pan as the player strafes on past it. A body that is not the
// listener (spatial on) is heard from its feet, with the distances below.
class Footsteps : public engine::Component {
    GRIP_COMPONENT(Footsteps)
public:
    float stepInterval = 0.5f;
    float volume = 0.7f;
    bool spatial = false;
    float minDistance = 2.0f;
    float maxDistance = 20.0f;
    std::shared_ptr<engine::AudioClip> concrete;
    std::shared_ptr<engine::AudioClip> tile;
    std::shared_ptr<engine::AudioClip> metal;
    std::shared_ptr<engine::AudioClip> wood;
    std::shared_ptr<engine::AudioClip> glass;

    int stepsTaken() const { return cadence_.steps(); }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    std::shared_ptr<engine::AudioClip> clipUnderfoot() const;

    engine::CharacterController* body_ = nullptr;
    StepCadence cadence_;
};
