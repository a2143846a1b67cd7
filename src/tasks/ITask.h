#pragma once

// What every kind of task offers its sequence and the hand grip: its own completion flag, an
// attempt that may check the order of the sequence, and a mark that checks nothing.
class ITask {
public:
    virtual ~ITask() = default;

    virtual bool isTaskComplete() const = 0;
    virtual void setIsTaskComplete(bool complete) = 0;
    virtual void Do_Task() = 0;
    virtual void Done_Task() = 0;
};
