/*
 * Records a step's completion in the settings under its identifier, either with the hook that
 * replays the step's result or without it.
 */
#include "flow/SaveOnComplete.h"

#include "platform/settings/Settings.h"

GRIP_REGISTER(SaveOnComplete) {
    b.field("onAlreadComplete", &SaveOnComplete::onAlreadComplete);
    b.field("alreadyComplete", &SaveOnComplete::alreadyComplete);
    b.field("Identifier", &SaveOnComplete::Identifier);
    b.op("AutoComplete", &SaveOnComplete::AutoComplete);
    b.op("SaveAction", &SaveOnComplete::SaveAction);
    b.op("DeleteComplete", &SaveOnComplete::DeleteComplete);
}

// Runs its hook every time, whether or not the marker was complete already.
void SaveOnComplete::AutoComplete() {
    // Flag and setting are written before the hook fires, so whatever it runs already finds the
    // step complete.
    alreadyComplete = true;
    settings().setInt(Identifier, 1);
    if (onAlreadComplete.isSet()) onAlreadComplete.fire();
}

// Stores the same state as AutoComplete but does not fire the hook.
void SaveOnComplete::SaveAction() {
    alreadyComplete = true;
    settings().setInt(Identifier, 1);
}

void SaveOnComplete::DeleteComplete() {
    settings().setInt(Identifier, 0);
}
