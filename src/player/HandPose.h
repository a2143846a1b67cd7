#pragma once

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

// How a launched hand looks: its children named "Finger..." and "Thumb" are the knuckles, which
// curl shut while the hand grips a handle and straighten while it flies or rests. The grip calls
// Close() when it takes hold and Open() when it lets go; a launch opens the hand too. The fingers
// move there over a few frames rather than snapping.
class HandPose : public engine::Component {
    GRIP_COMPONENT(HandPose)
public:
    float closedAngle = 100.0f;                   // how far the fingers curl, degrees at each knuckle
    float closeTime = 0.12f;                      // seconds from open to closed
    std::shared_ptr<engine::AudioClip> gripSound; // heard as the fingers close

    void Close();
    void Open() { closed_ = false; }
    bool closed() const { return closed_; }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void pose();

    struct Knuckle {
        engine::Ref<engine::Transform> joint;
        glm::quat open;
    };
    std::vector<Knuckle> knuckles_;
    bool closed_ = false;
    float curl_ = 0.0f;
};
