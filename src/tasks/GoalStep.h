#pragma once

#include <string>

#include <glm/glm.hpp>

#include "interaction/I_Interactable.h"
#include "platform/scene/Component.h"
#include "tasks/Task.h"

// One step of a chapter's goal: the thing the player goes to, and what says it is done. A step
// with a task counts as its task does, so it is undone again when the task's sequence starts
// over; a step without one is done by the hooks that complete it in the scene (`Done`), once its
// target has left the scene (a pickup taken, a pane broken), or once the target's interaction is
// complete (a post passed).
class GoalStep : public engine::Component {
    GRIP_COMPONENT(GoalStep)

    // Its line in the goal's list, and its name where the missing steps are told ("the red bar").
    // Steps one after the other with the same label share a line, ticked when all are done.
    std::string label;
    // Off for a step the list leaves out: the finish the goal line already names.
    bool listed = true;
    // What the marker stands over; the step's own object when none is set.
    engine::Ref<engine::Object> target;
    // How far above the target's origin the marker points: the top of a post, not its foot.
    float height = 0.0f;
    engine::Ref<Task> task;
    // Done once the target is switched off or gone: the key taken from its stand, the pane broken.
    bool doneWhenGone = false;
    // Done once the target's interaction is complete: a gate's post walked into.
    bool doneWhenActed = false;
    // The goal line the step belongs to: the steps of one goal are listed together.
    int goal = 0;

    // How often the hooks must tell it: a pad that turns a turntable a quarter, stepped on twice.
    int times = 1;

    void Done();
    bool isDone() const;
    // The object the marker stands over, and the point it points at.
    const engine::Object* targetObject() const;
    glm::vec3 point() const;
    // The label as the list shows it: with how many of its times are done when it has several.
    std::string listLabel() const;
    void listLabel(std::string& into) const;

private:
    bool acted() const;

    int told_ = 0;
    // The target's interaction, found the first time it is asked for.
    mutable engine::Ref<engine::Component> acting_;
    mutable const I_Interactable* interactable_ = nullptr;
    mutable bool searched_ = false;
};
