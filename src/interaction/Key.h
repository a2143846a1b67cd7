#pragma once

#include <memory>
#include <string>

#include "interaction/Applicables.h"
#include "interaction/I_Interactable.h"
#include "platform/audio/AudioClip.h"

// Anything the player takes by looking at it and pressing the message box's
// button, or by grabbing it with the left hand. Taking it marks it done and
// fires OnComplete, then OnCompleteNotSave; every take fires both again. A key
// with nothing to take by the button (one for the hand only, or one taken)
// shows its lines with no button under them.
class Key : public Applicables, public I_Interactable {
    GRIP_COMPONENT(Key)

    // Also fired by CallOnComplete, when a saved marker restores what taking the
    // key did.
    engine::EventHook OnComplete;
    // Fired only by a real take.
    engine::EventHook OnCompleteNotSave;
    std::string msg = "Get the key";
    // What the message box's name line says while the key is looked at; empty leaves the line as
    // it is. A title lasts only while the key's message is up.
    std::string title;
    std::shared_ptr<engine::AudioClip> takeSound; // heard from the key as it is taken
    // Hung out of reach: only the blue hand's grip takes it (its name holds "LeftHandle"), and
    // the message box offers no Take.
    bool handOnly = false;

    bool isActionComplete() const override { return actionComplete_; }
    void setIsActionComplete(bool done) override { actionComplete_ = done; }

    void DoAnimation() override;
    void ShowMessage(UIManager& manager) override;
    void HideMessage(UIManager& manager) override;
    // Clears every listener code put on the box's button, then arms it while the
    // key can be taken by the button; otherwise hides the button.
    void ButtonClick(UIManager& manage) override;

    void CallOnComplete();
    // Gives a key without a scene-written OnComplete an empty one, before code
    // adds listeners.
    void CheckEventIntialization();

private:
    void Init() override;
    bool takenByButton() const { return !handOnly && !actionComplete_; }

    bool actionComplete_ = false;
};
