#pragma once

#include <string_view>

#include "tasks/ITask.h"
#include "tasks/Task.h"

// The base of the four kinds of tasks: a task with its own completion flag, always set together
// with isDone, and the order check that the ordered kinds make before an attempt.
class TaskKind : public Task, public ITask {
    GRIP_COMPONENT(TaskKind)

    bool isTaskComplete() const override { return taskComplete_; }
    void setIsTaskComplete(bool complete) override { taskComplete_ = complete; }
    // Any kind is done at once when a hand grabs it, whatever the order.
    void Done_Task() override { markDone(); }

protected:
    void markDone();
    void clear();
    // True when the task before this one in its sequence is done. Otherwise writes the refusal
    // (or, for a task that no sequence holds, a line saying so) and the attempt changes nothing.
    bool previousDone(std::string_view refusal);

private:
    bool taskComplete_ = false;
};
