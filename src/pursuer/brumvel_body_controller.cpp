#include "pursuer/brumvel_body_controller.h"

#include "flow/GameManager.h"
#include "options/PadControls.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

GRIP_REGISTER(brumvel_body_controller) {
    b.field("useLookAt", &brumvel_body_controller::useLookAt);
    b.field("agent", &brumvel_body_controller::agent);
    b.field("animator", &brumvel_body_controller::animator);
    b.field("idle", &brumvel_body_controller::idle);
    b.field("walk", &brumvel_body_controller::walk);
    b.field("death", &brumvel_body_controller::death);
    b.field("graceSeconds", &brumvel_body_controller::graceSeconds);
    b.field("reachDistance", &brumvel_body_controller::reachDistance);
    b.field("sightAngle", &brumvel_body_controller::sightAngle);
    b.field("OnHuntStart", &brumvel_body_controller::OnHuntStart);
    b.readOnly("isChasing", &brumvel_body_controller::isChasing);
    b.readOnly("isDead", &brumvel_body_controller::isDead);
    b.readOnly("hasSetOff", &brumvel_body_controller::hasSetOff);
    b.op("SetSpecificPosition", &brumvel_body_controller::SetSpecificPosition);
    b.op("SetSpecificPosition2", &brumvel_body_controller::SetSpecificPosition2);
    b.op("OnHandHit", &brumvel_body_controller::OnHandHit);
    // Named so that the repeating delayed call can reach it.
    b.op("ChasePlayer", &brumvel_body_controller::ChasePlayer);
}

void brumvel_body_controller::onStart() {
    PlayIdle();
    gameManager.reset(GameManager::instance.get());
    engine::Object* player = gameManager ? gameManager->Player.get() : nullptr;
    if (!player) {
        // Without the game flow there is no one to hunt and no level to end.
        log().warning("The creature " + object().path() +
                      " finds no game manager with a player and stays idle");
        return;
    }
    playerTransform.reset(&player->transform());
    isChasing = true;
    if (engine::Object* lookAt = object().child("LookAt")) eye.reset(&lookAt->transform());
    startRoutine(AwaitHunt());
}

// Nothing schedules the chase again: a creature switched off and on stands where it is.
void brumvel_body_controller::onDisable() {
    switchedOff = true;
    cancelInvoke("ChasePlayer");
}

// The look at the creature waits for the end of its first frame, when the game flow has put the
// player where the chapter starts (a turn made before that would go with the player's holder).
// A chapter resumed at a checkpoint leaves the player facing the way on: they have seen it.
engine::Routine brumvel_body_controller::AwaitHunt() {
    co_await engine::EndOfFrame{};
    if (useLookAt && !(gameManager && gameManager->resumedAtCheckpoint())) lookFromPlayer();
    co_await engine::WaitSeconds{graceSeconds};
    while (!maySetOff())
        co_await engine::NextFrame{};
    if (switchedOff || !isChasing || isDead) co_return;
    setOffOnHunt();
}

bool brumvel_body_controller::maySetOff() const {
    if (switchedOff || !isChasing || isDead || reachDistance <= 0.0f) return true;
    const engine::Transform* player = playerTransform.get();
    if (!player || glm::distance(player->position(), transform().position()) > reachDistance) return true;
    return seenByPlayer();
}

void brumvel_body_controller::setOffOnHunt() {
    hasSetOff = true;
    if (OnHuntStart.isSet()) OnHuntStart.fire();
    ChasePlayer();
    invokeRepeating("ChasePlayer", kChaseInterval, kChaseInterval);
}

bool brumvel_body_controller::seenByPlayer() const {
    engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return false;
    const engine::Transform& view = camera->transform();
    const glm::vec3 from = view.position();
    const glm::vec3 to = eye ? eye->position() : transform().position() + glm::vec3(0.0f, 1.5f, 0.0f);
    const glm::vec3 line = to - from;
    const float distance = glm::length(line);
    if (distance < 1e-3f) return true;
    const glm::vec3 dir = line / distance;
    if (glm::dot(dir, view.forward()) < std::cos(glm::radians(sightAngle))) return false;
    const engine::PhysicsSystem* physics = engine::PhysicsSystem::of(scene());
    if (!physics) return true;
    // The player's own body and hands do not hide it; triggers are seen through.
    const engine::Layers& layers = scene().layers();
    const std::uint32_t mask =
        ~(layers.mask("Player") | layers.mask("Hands") | layers.mask("Ignore Raycast"));
    glm::vec3 start = from;
    float left = distance;
    while (left > 0.05f) {
        auto hit = physics->raycast(start, dir, left, mask);
        if (!hit || !hit->object) return true;
        if (hit->object == &object() || hit->object->transform().isChildOf(transform())) return true;
        if (!hit->collider || !hit->collider->isTrigger()) return false;
        const float past = hit->distance + 0.05f;
        start += dir * past;
        left -= past;
    }
    return true;
}

void brumvel_body_controller::ChasePlayer() {
    if (!isChasing) return;
    playOnce(walk);
    engine::NavMeshAgent* a = agent.get();
    if (!a || !a->enabled()) return;
    if (engine::Transform* player = playerTransform.get()) a->setDestination(player->position());
}

void brumvel_body_controller::onCollisionEnter(const engine::Collision& collision) {
    // A dead creature lying on its spot catches no one: the level it won stays won.
    if (collision.tag != "Player" || isDead) return;
    log().info("Mission Failed");
    PadControls::rumble(scene().context().get<engine::Input>(), settings(), PadControls::kCaughtStrength,
                        PadControls::kCaughtSeconds);
    if (gameManager) gameManager->ShowLevelFailed();
    switchAgent(false);
    isChasing = false;
    PlayIdle();
}

void brumvel_body_controller::PlayIdle() {
    playOnce(idle);
}

// The clip the creature is playing, not one it is fading out of: caught just after it set off,
// it goes back to its idle instead of walking on the spot.
bool brumvel_body_controller::isPlaying(const engine::ClipTransition& clip) const {
    engine::Animation* a = animator.get();
    if (!a || !clip.clip) return false;
    engine::ClipState* current = a->playingState();
    return current && current->clipPtr() == clip.clip;
}

void brumvel_body_controller::playOnce(const engine::ClipTransition& clip) {
    engine::Animation* a = animator.get();
    if (!a || !clip.clip || isPlaying(clip)) return;
    engine::ClipTransition fade = clip;
    fade.fadeDuration = kFadeSeconds;
    a->crossFade(fade, engine::FadeMode::FixedSpeed);
}

void brumvel_body_controller::switchAgent(bool on) {
    if (engine::NavMeshAgent* a = agent.get()) a->setEnabled(on);
}

void brumvel_body_controller::lookFromPlayer() {
    if (engine::Transform* player = playerTransform.get()) player->lookAt(transform().position());
}

void brumvel_body_controller::SetSpecificPosition(engine::Transform* deathPoint) {
    startRoutine(MoveToDeath(engine::Ref<engine::Transform>(deathPoint)));
}

void brumvel_body_controller::SetSpecificPosition2(engine::Transform* Point) {
    startRoutine(MoveAndHunt(engine::Ref<engine::Transform>(Point)));
}

void brumvel_body_controller::OnHandHit() {
    log().info("Player Hand Hit Monster Apply Damage");
}

// The agent is off while the creature is moved, so it does not walk it back.
engine::Routine brumvel_body_controller::MoveToDeath(engine::Ref<engine::Transform> deathPoint) {
    switchAgent(false);
    isChasing = false;
    co_await engine::WaitSeconds{kMoveWait};
    if (engine::Transform* point = deathPoint.get()) {
        transform().setPosition(point->position());
        transform().setRotation(point->rotation());
    }
    lookFromPlayer();
    // A second death while the first still plays moves the creature but wins only once.
    if (isPlaying(death)) co_return;
    playOnce(death);
    isDead = true;
    if (gameManager) gameManager->ShowLevelComplete();
}

engine::Routine brumvel_body_controller::MoveAndHunt(engine::Ref<engine::Transform> point) {
    switchAgent(false);
    isChasing = false;
    co_await engine::WaitSeconds{kMoveWait};
    if (engine::Transform* p = point.get()) {
        transform().setPosition(p->position());
        transform().setRotation(p->rotation());
    }
    co_await engine::WaitSeconds{kMoveWait};
    switchAgent(true);
    isChasing = true;
    isDead = false;
    // Sent to a point during its grace, it goes on waiting there and sets off when the grace is over.
    if (hasSetOff || switchedOff) ChasePlayer();
}
