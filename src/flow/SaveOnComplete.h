#pragma once

#include <string>

#include "platform/scene/Component.h"

// A completion marker on a step of a level: stores 1 under its own key when the step is done
// (and runs the hook that shows that part of the level finished), 0 when it is cleared. The
// stored values are only ever written; which steps count as done is decided by the chapter.
class SaveOnComplete : public engine::Component {
    GRIP_COMPONENT(SaveOnComplete)

    bool alreadyComplete = false;
    std::string Identifier;

    void AutoComplete();
    void SaveAction();
    void DeleteComplete();

private:
    engine::EventHook onAlreadComplete;
};
