#pragma once

class UIManager;

// What every interactive object offers the look scanner and the left hand's grip. The scanner
// calls ShowMessage then ButtonClick when the look ray starts hitting the object and HideMessage
// when it stops hitting anything; the grip calls DoAnimation and waits for isActionComplete.
class I_Interactable {
public:
    virtual ~I_Interactable() = default;

    // The object's action has been done.
    virtual bool isActionComplete() const = 0;
    virtual void setIsActionComplete(bool done) = 0;

    // Performs the object's action (take, open, play).
    virtual void DoAnimation() = 0;
    // Writes the object's message into the shared message box, if it has one.
    virtual void ShowMessage(UIManager& manager) = 0;
    virtual void HideMessage(UIManager& manager) = 0;
    // Arms the message box's button with the object's action; it presses nothing.
    virtual void ButtonClick(UIManager& manage) = 0;
};
