/*
 * Eases one curl value between 0 (open) and 1 (shut) and turns the knuckles by it. At the start
 * the knuckles are collected with their open rotations; Close and Open only set the goal, and the
 * frame update moves the curl toward it and poses the fingers until it arrives.
 */
#include "player/HandPose.h"

#include <algorithm>
#include <string_view>

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Scene.h"

GRIP_REGISTER(HandPose) {
    b.field("closedAngle", &HandPose::closedAngle);
    b.field("closeTime", &HandPose::closeTime);
    b.field("gripSound", &HandPose::gripSound);
    b.op("Close", &HandPose::Close);
    b.op("Open", &HandPose::Open);
}

void HandPose::Close() {
    // Repeated calls while shut stop here, so the grip sounds once for each closing.
    if (closed_) return;
    closed_ = true;
    if (gripSound) engine::AudioSystem::playAt(scene(), gripSound, transform().position(), 1.0f, 2.0f, 25.0f);
}

void HandPose::onStart() {
    for (engine::Transform* child : transform().children()) {
        const std::string_view name = child->object().name();
        if (name.starts_with("Finger") || name == "Thumb")
            knuckles_.push_back({engine::Ref<engine::Transform>(child), child->localRotation()});
    }
    pose();
}

void HandPose::onUpdate() {
    const float target = closed_ ? 1.0f : 0.0f;
    if (curl_ == target) return;
    // With closeTime 0.12 a frame of 0.03 s moves the curl by 0.25, about four frames to shut; a
    // closeTime of 0 or less gets there in one. The clamp below lands on the target exactly, which
    // the equality test above relies on.
    const float step = closeTime > 0.0f ? static_cast<float>(scene().deltaTime()) / closeTime : 1.0f;
    curl_ = curl_ < target ? std::min(target, curl_ + step) : std::max(target, curl_ - step);
    pose();
}

// Each knuckle turns about its own x axis, which bends a finger that points along +z down toward
// the palm's underside.
void HandPose::pose() {
    const glm::quat bend = glm::angleAxis(glm::radians(closedAngle * curl_), glm::vec3(1, 0, 0));
    for (const Knuckle& k : knuckles_)
        if (engine::Transform* joint = k.joint.get()) joint->setLocalRotation(k.open * bend);
}
