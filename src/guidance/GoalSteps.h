#pragma once

#include <string>
#include <vector>

#include "guidance/GoalStep.h"
#include "platform/scene/Component.h"

class GoalMarker;
class GuidanceManager;

// A chapter's steps in the order the player takes them. It lives with its chapter (under the
// chapter's guidance object or chapter object) and hands itself to the goal marker while it is
// active, so the marker shows the first step that is not done and the list of that step's goal.
class GoalSteps : public engine::Component {
    GRIP_COMPONENT(GoalSteps)

    std::vector<engine::Ref<GoalStep>> steps;
    engine::Ref<GoalMarker> marker;
    engine::Ref<GuidanceManager> guideManager;

    static constexpr const char* kMissing = "Still to do: ";

    // The first step not done, or null once all are.
    const GoalStep* current() const;
    // The lines of the current step's goal, when it has more than one: steps one after the other
    // with the same label make one line, done when all of them are. Empty otherwise.
    struct Line {
        std::string label;
        bool done;
    };
    std::vector<Line> currentList() const;
    // Tells on the tip panel which steps before the last one are not done yet (the last is the
    // finish that waits for them); says nothing when none is missing.
    void SayMissing();

protected:
    void onEnable() override;
    void onDisable() override;
};
