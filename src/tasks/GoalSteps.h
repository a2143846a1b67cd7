#pragma once

#include <string>
#include <vector>

#include "guidance/GoalRoute.h"
#include "platform/scene/Component.h"
#include "tasks/GoalDetour.h"
#include "tasks/GoalStep.h"

class GoalMarker;
class GuidanceManager;

// A chapter's steps in the order the player takes them. It lives with its chapter (under the
// chapter's guidance object or chapter object) and hands itself to the goal marker while it is
// active, so the marker shows the first step that is not done and the list of that step's goal.
class GoalSteps : public engine::Component, public GoalRoute {
    GRIP_COMPONENT(GoalSteps)

    std::vector<engine::Ref<GoalStep>> steps;
    engine::Ref<GoalMarker> marker;
    engine::Ref<GuidanceManager> guideManager;
    // The ways round that the marker shows, while the player stands in one, before the step.
    std::vector<engine::Ref<GoalDetour>> detours;

    static constexpr const char* kMissing = "Still to do: ";

    // The first step not done, or null once all are.
    const GoalStep* current() const;
    const engine::Object* nextTarget(glm::vec3& point) const override;
    // Steps one after the other with the same label make one line, done when all of them are.
    void currentList(std::vector<Line>& out) const override;
    // Tells on the tip panel which steps before the last one are not done yet (the last is the
    // finish that waits for them); says nothing when none is missing.
    void SayMissing();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // currentList's working lines, kept between frames.
    mutable std::vector<Line> lines_;
    // The player, found the first time a detour is looked at.
    mutable engine::Ref<engine::Object> player_;
};
