#pragma once

#include "platform/animation/Animation.h"
#include "platform/animation/ClipTransition.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Component.h"

class GameManager;

// The creature that hunts the player. It walks on the navigation mesh to where the player was
// at the last sample (every 5 seconds), fails the level when its body touches the player, and
// offers two scene-bound moves: to a point where it dies and the level is won, and to a point
// from which it hunts again.
//
// It is a threat, not an ambush: it sets off graceSeconds after its first frame (the chapter's
// start, or its waking), and within reachDistance of the player only once the player can see it
// (in the view, within sightAngle of its centre, nothing in between). Setting off fires
// OnHuntStart (the scene shows a tip) and takes the first sample; the growl is its sound.
class brumvel_body_controller : public engine::Component {
    GRIP_COMPONENT(brumvel_body_controller)

    bool useLookAt = false;
    float graceSeconds = static_cast<float>(kFirstChase);
    float reachDistance = 0.0f; // 0: it may set off wherever the player is
    float sightAngle = 40.0f;
    engine::EventHook OnHuntStart;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animation> animator;
    engine::ClipTransition idle;
    engine::ClipTransition walk;
    engine::ClipTransition death;

    void SetSpecificPosition(engine::Transform* deathPoint);
    void SetSpecificPosition2(engine::Transform* Point);
    void OnHandHit();

    bool chasing() const { return isChasing; }
    bool setOff() const { return hasSetOff; }
    // The player's view sees the creature: within sightAngle of its centre and not hidden.
    bool seenByPlayer() const;

    static constexpr float kFadeSeconds = 0.5f;
    static constexpr double kFirstChase = 2.0, kChaseInterval = 5.0, kMoveWait = 0.4;

protected:
    void onStart() override;
    void onDisable() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    void ChasePlayer();
    void PlayIdle();
    // Plays a clip unless it already plays: the walk is not restarted at every sample.
    void playOnce(const engine::ClipTransition& clip);
    bool isPlaying(const engine::ClipTransition& clip) const;
    void switchAgent(bool on);
    void lookFromPlayer();
    engine::Routine AwaitHunt();
    bool maySetOff() const;
    void setOffOnHunt();
    engine::Routine MoveToDeath(engine::Ref<engine::Transform> deathPoint);
    engine::Routine MoveAndHunt(engine::Ref<engine::Transform> point);

    engine::Ref<engine::Transform> playerTransform;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::Transform> eye;
    bool isChasing = false;
    bool isDead = false;
    bool hasSetOff = false;
    bool switchedOff = false;
};
