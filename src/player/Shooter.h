#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Component.h"

class HandPose;

// One launched hand: its line from a fixed start point to the moving hand, its reach and travel
// time, and whether it is held at a handle. The two hands live in PlayerShootController.
//
// The hand owns its line: it runs from the start point, through the bend points in the order
// they were added, to the hand (or to the point the hand is held at), in every state. Others ask
// for a bend (Bend), a hold (StayInPosition) or a let-go (LetGo) and never write the line.
struct Shooter {
    GRIP_RECORD(Shooter)

    bool DebugLine = false;
    bool DebugAddLine = false;
    bool StopToEnd = false;
    float length = 5.0f;
    float moveSpeed = 1.0f;
    engine::Ref<engine::LineRenderer> Line;
    engine::Ref<engine::Object> parent;
    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> movePoint;
    engine::Ref<engine::Transform> selecteInstance;
    std::vector<glm::vec3> points;
    // Heard from the hand as it flies out and as it comes back.
    std::shared_ptr<engine::AudioClip> launchSound;
    std::shared_ptr<engine::AudioClip> returnSound;

    static constexpr float kRestReach = 1.3f;

    // The component whose scene runs this hand's tweens; at its creation the hand records its
    // rest position and the line's point 0.
    void attach(engine::Component& owner);

    void Shoot();
    void ResetShoot();
    void DrawLines();
    void SetLineStart();
    void SetLineEnd();
    void SetPreviousPosition();
    void StayInPosition(glm::vec3 worldPosition);

    // The line runs through `at` (world) as its point `index`: an existing bend there moves to it;
    // an index past the bends adds `at` as the next bend, before the end.
    void Bend(int index, glm::vec3 at);
    // The hand lets go of what holds it and comes back, its line with it.
    void LetGo();
    // The DebugAddLine request: the line's end as it stands becomes one more bend.
    void AddLinePoint();
    // After each frame's updates: the start on the start point and, unless the hand is held, the
    // end on the hand.
    void UpdateLine();

    bool returning() const { return isReturning; }
    glm::vec3 restPosition() const { return restLocalPosition; }

private:
    void setHandZ(float z);
    // The hand's look (fingers open or closed) when the moving hand has one.
    HandPose* pose() const;
    void playAtHand(const std::shared_ptr<engine::AudioClip>& clip) const;

    bool isReturning = false;
    glm::vec3 restLocalPosition{0.0f};
    engine::Component* owner_ = nullptr;
};
