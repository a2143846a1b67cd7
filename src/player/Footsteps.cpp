/*
 * Each frame the body's horizontal velocity and ground contact decide whether it is walking, and
 * the cadence turns that into the moments a step is due. The floor is probed with a downward ray
 * only then, so the clip is chosen afresh for each step. It plays flat or at the feet, depending
 * on spatial.
 */
#include "player/Footsteps.h"

#include <glm/geometric.hpp>

#include "platform/audio/AudioSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

GRIP_REGISTER(Footsteps) {
    b.field("stepInterval", &Footsteps::stepInterval);
    b.field("volume", &Footsteps::volume);
    b.field("spatial", &Footsteps::spatial);
    b.field("minDistance", &Footsteps::minDistance);
    b.field("maxDistance", &Footsteps::maxDistance);
    b.field("concrete", &Footsteps::concrete);
    b.field("tile", &Footsteps::tile);
    b.field("metal", &Footsteps::metal);
    b.field("wood", &Footsteps::wood);
    b.field("glass", &Footsteps::glass);
}

void Footsteps::onStart() {
    body_ = object().getComponent<engine::CharacterController>();
    cadence_.restart(stepInterval);
}

void Footsteps::onUpdate() {
    const glm::vec3 now = transform().position();
    const float dt = scene().deltaTime();
    // The body's own velocity, not the frame's move: frames without a physics step move nothing.
    const glm::vec3 v = body_ ? body_->velocity() : glm::vec3(0.0f);
    const float speed = glm::length(glm::vec3(v.x, 0.0f, v.z));
    // A speed of exactly 0.5 still counts as standing, and without a CharacterController walking
    // stays false.
    const bool walking = body_ != nullptr && body_->isGrounded() && speed > 0.5f;
    if (!cadence_.advance(walking, dt, stepInterval)) return;
    if (!spatial) {
        engine::AudioSystem::playFlat(scene(), clipUnderfoot(), volume);
        return;
    }
    const float feet = body_ ? body_->height() * 0.5f : 0.9f;
    engine::AudioSystem::playAt(scene(), clipUnderfoot(), now - glm::vec3(0.0f, feet, 0.0f), volume,
                                minDistance, maxDistance);
}

std::shared_ptr<engine::AudioClip> Footsteps::clipUnderfoot() const {
    std::string surface;
    if (auto* physics = scene().system<engine::PhysicsSystem>()) {
        // Measured from the transform's position: a body 1.5 high gives 0.75 + 0.6 = 1.35, which
        // ends 0.6 below the feet.
        const float reach = (body_ ? body_->height() * 0.5f : 1.0f) + 0.6f;
        // A hit on the component's own object is dropped without a second ray, so surface stays
        // empty and concrete is picked.
        if (auto hit = physics->raycast(transform().position(), {0, -1, 0}, reach);
            hit && hit->object && hit->object != &object())
            if (auto* renderer = hit->object->getComponent<engine::MeshRenderer>())
                if (const engine::Material* m = renderer->drawMaterial()) surface = m->surface;
    }
    const std::shared_ptr<engine::AudioClip>* pick = &concrete;
    if (surface == "tile") pick = &tile;
    if (surface == "metal") pick = &metal;
    if (surface == "wood") pick = &wood;
    if (surface == "glass") pick = &glass;
    // A named surface whose clip is unset falls back to concrete; the result is null if that is
    // unset too.
    return *pick ? *pick : concrete;
}
