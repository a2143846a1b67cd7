#pragma once

#include "platform/animation/Animation.h"
#include "platform/animation/ClipTransition.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Component.h"

class GameManager;

// The creature that hunts the player. It walks on the navigation mesh to where the player was
// at the last sample (every 5 seconds, the first 2 seconds in), fails the level when its body
// touches the player, and offers two scene-bound moves: to a point where it dies and the level
// is won, and to a point from which it hunts again.
class brumvel_body_controller : public engine::Component {
    GRIP_COMPONENT(brumvel_body_controller)

    bool useLookAt = false;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animation> animator;
    engine::ClipTransition idle;
    engine::ClipTransition walk;
    engine::ClipTransition death;

    void SetSpecificPosition(engine::Transform* deathPoint);
    void SetSpecificPosition2(engine::Transform* Point);
    void OnHandHit();

    bool chasing() const { return isChasing; }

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
    engine::Routine MoveToDeath(engine::Ref<engine::Transform> deathPoint);
    engine::Routine MoveAndHunt(engine::Ref<engine::Transform> point);

    engine::Ref<engine::Transform> playerTransform;
    engine::Ref<GameManager> gameManager;
    bool isChasing = false;
    bool isDead = false;
};
