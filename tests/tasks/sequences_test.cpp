/*
 * Loads small JSON scenes and checks when a task sequence completes, what state its tasks are left
 * in and what a restart changes. A test loads its scene, marks tasks or moves the player body by
 * hand, then advances time, because the manager notices finished tasks only at its periodic check.
 * Both completion hooks append a letter to one shared string, so a single comparison shows how
 * often and in which order they fired.
 */
#include "support/SceneFixture.h"
#include "tasks/TaskKey.h"
#include "tasks/TaskManager.h"
#include "tasks/TaskManagerHolder.h"

namespace {

// Three key tasks on one sequence, a player body that a test moves into the holder's zone, and
// counters for the two completion hooks.
std::string sequence(const std::string& managerExtra) {
    // managerExtra is spliced in right after the Tasks array, so it must be empty or begin with a
    // comma, as in `, "Repeatable": true`.
    return R"({
  "objects": [
    {"name": "Body", "tag": "Player", "transform": {"position": [0, 0, -20]},
     "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
    {"name": "Goal", "components": [{"type": "TaskManager", "Tasks": ["/Goal/A", "/Goal/B", "/Goal/C"])" +
           managerExtra + R"(}],
     "children": [
       {"name": "A", "components": [{"type": "TaskKey", "taskID": 7}]},
       {"name": "B", "components": [{"type": "TaskKey"}]},
       {"name": "C", "components": [{"type": "TaskKey"}]}
     ]},
    {"name": "Restart", "transform": {"position": [0, 0, 10]},
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "TaskManagerHolder", "manager": "/Goal"}]}
  ]
})";
}

class Sequences : public testsupport::SceneFixture {
protected:
    // The load has to come first, since goal() looks the manager up in the loaded scene.
    void start(const std::string& managerExtra = "") {
        load(sequence(managerExtra));
        goal().OnAllComplete.addListener([this] { order += "A"; });
        goal().OnAllCompleteNoSave.addListener([this] { order += "N"; });
    }
    TaskManager& goal() { return component<TaskManager>("/Goal"); }
    TaskKey& task(const std::string& name) { return component<TaskKey>("/Goal/" + name); }
    void doAll() {
        for (const char* n : {"C", "A", "B"})
            task(n).Do_Task();
    }
    // The trigger is 2 deep and centred on z = 10, so it spans z 9 to 11. Moving the body back to
    // z = -20 and stepping again makes the next call count as a new entry.
    void enterHolder() {
        object("/Body").transform().setPosition({0, 0, 10});
        step(3);
        object("/Body").transform().setPosition({0, 0, -20});
        step(3);
    }
    std::string order;
};

TEST_F(Sequences, SetUpNumbersTheTasksByPlaceAndHandsThemTheManager) {
    start();
    step();
    EXPECT_EQ(task("A").taskID, 0); // the scene's 7 is overwritten
    EXPECT_EQ(task("C").taskID, 2);
    EXPECT_EQ(task("B").taskManager.get(), &goal());
    EXPECT_FALSE(task("A").isDone); // set-up leaves isDone alone
}

TEST_F(Sequences, OnlyTheTaskJustBeforeIsAsked) {
    start();
    step();
    EXPECT_TRUE(goal().CheckPreviousisComplete(0));
    task("C").Done_Task();
    // 3 is one past the last index, yet it still has a task before it: C at index 2, done while A
    // and B are not.
    EXPECT_TRUE(goal().CheckPreviousisComplete(3));
    EXPECT_FALSE(goal().CheckPreviousisComplete(1));
    task("A").Done_Task();
    EXPECT_TRUE(goal().CheckPreviousisComplete(1));
    EXPECT_FALSE(goal().CheckPreviousisComplete(2));
    // A number past the end of the list has no task before it that could be done.
    EXPECT_FALSE(goal().CheckPreviousisComplete(9));
}

TEST_F(Sequences, CompletionIsSeenWithinHalfASecondAndEndsTheSequence) {
    start();
    stepSeconds(1.2);
    doAll(); // out of order: key tasks do not check it
    EXPECT_TRUE(task("B").isTaskComplete());
    EXPECT_EQ(order, "");
    // Checks come half a second apart, so 0.52 s is sure to include one, wherever in the interval
    // the tasks were finished.
    stepSeconds(0.52);
    EXPECT_EQ(order, "AN");
    EXPECT_TRUE(goal().allComplete());
    for (const char* n : {"A", "B", "C"}) {
        EXPECT_FALSE(task(n).enabled()) << n;
        EXPECT_TRUE(task(n).isDone) << n;
    }
    EXPECT_EQ(scene->routines().count(), 0);
    stepSeconds(3);
    EXPECT_EQ(order, "AN");
}

TEST_F(Sequences, AnEmptyListNeverCompletesAndKeepsWatching) {
    load(R"({"objects": [{"name": "Goal", "components": [{"type": "TaskManager", "Tasks": []}]}]})");
    int fired = 0;
    goal().OnAllComplete.addListener([&] { ++fired; });
    stepSeconds(5);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(goal().allComplete());
    // The remaining routine is the manager's own watch.
    EXPECT_EQ(scene->routines().count(), 1);
}

TEST_F(Sequences, CompleteInTheSceneEndsAtTheFirstStepWithoutFiring) {
    start(R"(, "AllComplete": true)");
    // The watch's first step ran before the first frame.
    step();
    EXPECT_EQ(order, "");
    for (const char* n : {"A", "B", "C"}) {
        EXPECT_FALSE(task(n).enabled()) << n;
        EXPECT_TRUE(task(n).isDone) << n;
        // Ending the sequence sets isDone, but the kind's own flag stays false because no task was
        // carried out.
        EXPECT_FALSE(task(n).isTaskComplete()) << n;
    }
}

TEST_F(Sequences, ARepeatableSequenceFiresEveryHalfSecondWhileItsTasksStayDone) {
    start(R"(, "Repeatable": true)");
    step();
    doAll();
    stepSeconds(1.9); // checks at 0.5, 1.0 and 1.5 s after the first
    EXPECT_EQ(order, "ANANAN");
    EXPECT_FALSE(goal().allComplete()); // cleared after each firing
    EXPECT_TRUE(task("A").enabled());
    // One unfinished task is enough to stop the firing, though the watch goes on checking.
    task("B").isDone = false;
    stepSeconds(2.0);
    EXPECT_EQ(order, "ANANAN");
}

TEST_F(Sequences, TwoHolderEntriesLeaveThreeWatchesAndOneCompletion) {
    start();
    step();
    task("A").Done_Task();
    enterHolder();
    EXPECT_FALSE(task("A").isDone);          // the restart clears every task
    EXPECT_TRUE(task("A").isTaskComplete()); // but not the kind's own flag
    enterHolder();
    // One watch from the start plus one for each of the two entries.
    EXPECT_EQ(scene->routines().count(), 3);
    doAll();
    // Long enough for all three watches to check once: the first fires the hooks, the others find
    // the sequence complete and end silently.
    stepSeconds(0.6);
    EXPECT_EQ(order, "AN");
    EXPECT_EQ(scene->routines().count(), 0);
}

TEST_F(Sequences, ARestartAfterCompletionEndsAtOnceWithoutFiring) {
    start();
    doAll();
    stepSeconds(0.6);
    ASSERT_EQ(order, "AN");
    // The sequence still counts as complete, so the new watch ends at its first step and leaves
    // the tasks done and disabled.
    enterHolder();
    EXPECT_EQ(order, "AN");
    EXPECT_TRUE(task("B").isDone);
    EXPECT_FALSE(task("B").enabled());
}

TEST_F(Sequences, AnyBodyButThePlayersLeavesTheHolderAlone) {
    start();
    task("A").Done_Task();
    object("/Body").setTag("Untagged");
    enterHolder();
    EXPECT_TRUE(task("A").isDone);
    // A restart would have cleared A and added a second watch.
    EXPECT_EQ(scene->routines().count(), 1);
}

} // namespace
