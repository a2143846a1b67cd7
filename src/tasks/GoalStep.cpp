/*
 * Decides whether one step of a goal is done, and supplies its list text and marker point. Hooks
 * raise a counter through Done, while isDone works out its answer at each call from the task, the
 * counter, the target's interaction and the target's presence, in that order.
 */
#include "tasks/GoalStep.h"

GRIP_REGISTER(GoalStep) {
    b.field("label", &GoalStep::label);
    b.field("target", &GoalStep::target);
    b.field("height", &GoalStep::height);
    b.field("task", &GoalStep::task);
    b.field("listed", &GoalStep::listed);
    b.field("doneWhenGone", &GoalStep::doneWhenGone);
    b.field("doneWhenActed", &GoalStep::doneWhenActed);
    b.field("goal", &GoalStep::goal);
    b.field("times", &GoalStep::times);
    b.readOnly("told", &GoalStep::told_);
    b.op("Done", &GoalStep::Done);
}

void GoalStep::Done() {
    if (told_ < times) ++told_;
}

std::string GoalStep::listLabel() const {
    std::string out;
    listLabel(out);
    return out;
}

void GoalStep::listLabel(std::string& into) const {
    into = label;
    if (times <= 1 || task) return;
    into += " (";
    into += std::to_string(told_);
    into += '/';
    into += std::to_string(times);
    into += ')';
}

bool GoalStep::isDone() const {
    // A task has the only say: the counter and both doneWhen flags are ignored.
    if (const Task* t = task.get()) return t->isDone;
    // Without the first test, a step with times 0 would be done before any hook told it.
    if (told_ > 0 && told_ >= times) return true;
    if (doneWhenActed && acted()) return true;
    if (!doneWhenGone) return false;
    const engine::Object* o = target.get();
    // A target that was never set also counts as gone.
    return !o || !o->activeInHierarchy();
}

// The interaction is looked for once, in the first frame's checks: the gate's posts get theirs
// before the first frame.
bool GoalStep::acted() const {
    if (!searched_) {
        // Set before the search, so a target without an interaction is not searched again, and one
        // added later goes unnoticed.
        searched_ = true;
        if (const engine::Object* o = target.get())
            if (const I_Interactable* i = o->getComponent<I_Interactable>()) {
                interactable_ = i;
                acting_.reset(const_cast<engine::Component*>(dynamic_cast<const engine::Component*>(i)));
            }
    }
    return acting_ && interactable_ && interactable_->isActionComplete();
}

const engine::Object* GoalStep::targetObject() const {
    if (const engine::Object* o = target.get()) return o;
    return &object();
}

glm::vec3 GoalStep::point() const {
    return targetObject()->transform().position() + glm::vec3(0.0f, height, 0.0f);
}
