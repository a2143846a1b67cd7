#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "tasks/Task.h"

// A task sequence: numbers its tasks by their place in the list, checks every half second of game
// time whether all of them are done, and then fires OnAllComplete and OnAllCompleteNoSave. A
// sequence that is not repeatable then ends: its tasks are switched off and all marked done.
class TaskManager : public engine::Component {
    GRIP_COMPONENT(TaskManager)

    engine::EventHook OnAllComplete;
    engine::EventHook OnAllCompleteNoSave;
    std::vector<engine::Ref<Task>> Tasks;
    bool Repeatable = false;

    static constexpr double kCheckInterval = 0.5;

    void AssigneTaskSequences();
    // Clears every task, hands them to `manager` and starts one more watch on this sequence;
    // watches already running go on.
    void ReassigneTaskSequences(TaskManager& manager);
    bool CheckPreviousisComplete(int taskID) const;
    void CallOnAllComplete();

    bool allComplete() const { return AllComplete; }

protected:
    void onStart() override;

private:
    engine::Routine WatchTasks();
    void endRun();
    // The scene's form of ReassigneTaskSequences: the sequence on the given object.
    void reassignTo(engine::Object* managerObject);

    bool AllComplete = false;
};
