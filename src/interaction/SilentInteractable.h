#pragma once

#include "interaction/I_Interactable.h"

// An interactable that says nothing in the message box: the look passes over it, and only the
// hand's grip or the scene does its action. It keeps its own completion flag.
class SilentInteractable : public I_Interactable {
public:
    bool isActionComplete() const override { return actionComplete_; }
    void setIsActionComplete(bool done) override { actionComplete_ = done; }
    void ShowMessage(UIManager&) override {}
    void HideMessage(UIManager&) override {}
    void ButtonClick(UIManager&) override {}

protected:
    bool actionComplete_ = false;
};
