#pragma once

#include <glm/glm.hpp>

#include "platform/core/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Component.h"
#include "player/PlayerShootController.h"

namespace engine {
class Collider;
class PhysicsSystem;
} // namespace engine

// Where the hands go. A launch slides a hand along its arm's forward axis, and each arm hangs
// beside and below the eye, so an arm that pointed straight ahead would send its hand past
// whatever the reticle is on. While a hand rests, this turns its arm toward the point under the
// reticle (the first handle, target or solid thing on the look ray), so the launch flies to what
// the player sees at the centre of the view, from near or far, with either hand. A hand that is
// out, held or coming back keeps its arm as it was at the launch, so the flight stays straight.
//
// It also keeps a resting hand out of what stands close before the eye: when the eye sees a wall,
// a stand or a rail nearer than the hand, the arm slides back along its own axis until the hand is
// in front of it again.
//
// On the player object after the look, so that after each frame's updates it aims where the view
// points, before the hands' lines are drawn.
class HandAim : public engine::Component {
    GRIP_COMPONENT(HandAim)

    engine::Ref<PlayerShootController> controller; // the hands; the player's own when not set
    engine::Ref<engine::Transform> eye;            // the camera; the main camera when not set
    engine::LayerMask mask;                        // what the look ray and the hands' clearance see
    float nearest = 2.5f;    // the arms never turn in toward a point nearer the eye than this
    float handRadius = 0.2f; // room kept between a resting hand and what the eye sees behind it

    // The point the arms at rest turn to, world space, as of this frame.
    glm::vec3 aimPoint() const { return aimPoint_; }
    // What the look ray found there, or none when it looked into the open.
    engine::Collider* aimed() const { return aimed_.get(); }

    // A hand at rest: neither flying, held nor coming back.
    static bool atRest(const Shooter& hand);
    // A collider a launched hand acts on: a handle for either hand or a target a hand hits.
    static bool forHands(const engine::Collider& collider);

protected:
    void onStart() override;
    void onLateUpdate() override;

private:
    struct Arm {
        Shooter* hand = nullptr;
        engine::Ref<engine::Transform> arm;
        glm::vec3 restPosition{0.0f};           // the arm's place under the eye, as the scene puts it
        engine::PhysicsWorld::RayMemo looks[2]; // clearReach's, kept while the view stands still
    };

    void findAim(const engine::PhysicsSystem& physics, const engine::Transform& view);
    void point(Arm& a, const engine::PhysicsSystem& physics, const engine::Transform& view) const;
    // How far along its arm's axis a hand can sit and still be seen in front of what the eye sees.
    float clearReach(const engine::PhysicsSystem& physics, engine::PhysicsWorld::RayMemo (&looks)[2],
                     glm::vec3 eyeAt, glm::vec3 origin, glm::vec3 axis, float rest) const;

    Arm arms_[2];
    glm::vec3 aimPoint_{0.0f};
    engine::Ref<engine::Collider> aimed_;
    engine::PhysicsWorld::RayMemo aimLook_;
};
