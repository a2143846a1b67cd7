#include "tasks/TaskManager.h"

GRIP_REGISTER(TaskManager) {
    b.field("OnAllComplete", &TaskManager::OnAllComplete);
    b.field("OnAllCompleteNoSave", &TaskManager::OnAllCompleteNoSave);
    b.field("AllComplete", &TaskManager::AllComplete);
    b.field("Tasks", &TaskManager::Tasks);
    b.field("Repeatable", &TaskManager::Repeatable);
    b.op("AssigneTaskSequences", &TaskManager::AssigneTaskSequences);
    b.op("ReassigneTaskSequences", &TaskManager::reassignTo);
    b.op("CallOnAllComplete", &TaskManager::CallOnAllComplete);
}

void TaskManager::onStart() {
    AssigneTaskSequences();
    startRoutine(WatchTasks());
}

void TaskManager::AssigneTaskSequences() {
    for (std::size_t i = 0; i < Tasks.size(); ++i) {
        if (Task* task = Tasks[i].get()) {
            task->taskID = static_cast<int>(i);
            task->setEnabled(true);
            task->taskManager.reset(this);
        }
    }
}

void TaskManager::ReassigneTaskSequences(TaskManager& manager) {
    for (std::size_t i = 0; i < Tasks.size(); ++i) {
        if (Task* task = Tasks[i].get()) {
            task->taskID = static_cast<int>(i);
            task->setEnabled(true);
            task->isDone = false;
            task->taskManager.reset(&manager);
        }
    }
    startRoutine(WatchTasks());
}

void TaskManager::reassignTo(engine::Object* managerObject) {
    if (TaskManager* manager = managerObject ? managerObject->getComponent<TaskManager>() : nullptr)
        ReassigneTaskSequences(*manager);
}

// Only the task just before is asked. A place beyond the list (a number the scene gave a task
// this sequence never numbered) has no task before it that could be done.
bool TaskManager::CheckPreviousisComplete(int taskID) const {
    const int previous = taskID - 1;
    if (previous < 0) return true;
    if (previous >= static_cast<int>(Tasks.size())) return false;
    const Task* task = Tasks[static_cast<std::size_t>(previous)].get();
    return task && task->isDone;
}

void TaskManager::CallOnAllComplete() {
    if (OnAllComplete.isSet()) OnAllComplete.fire();
    if (OnAllCompleteNoSave.isSet()) OnAllCompleteNoSave.fire();
}

// Each run keeps its own "all done so far" flag from one check to the next, so an empty list
// never counts as done. Several runs may watch one sequence; the first to find it done fires the
// hooks and the others, seeing AllComplete, only end.
engine::Routine TaskManager::WatchTasks() {
    bool allDone = false;
    while (!AllComplete) {
        for (const engine::Ref<Task>& ref : Tasks) {
            const Task* task = ref.get();
            allDone = task && task->isDone;
            if (!allDone) break;
        }
        AllComplete = allDone;
        if (allDone) {
            CallOnAllComplete();
            if (!Repeatable) continue;
            AllComplete = false;
        }
        co_await engine::WaitSeconds{kCheckInterval};
    }
    endRun();
}

void TaskManager::endRun() {
    for (auto& ref : Tasks)
        if (Task* task = ref.get()) task->setEnabled(false);
    for (auto& ref : Tasks)
        if (Task* task = ref.get()) task->isDone = true;
}
