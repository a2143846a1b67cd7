#pragma once

#include <optional>
#include <string>

#include "interaction/Applicables.h"
#include "interaction/I_Interactable.h"
#include "mechanisms/Elvator.h"

class InteractableUI;
class UIManager;

// A call button by the lift's door on one floor. Looked at, it says in the message box whether
// the car is here, on its way here, going to another floor, or can be called, and keeps saying it
// as the car moves while the box shows it; only while a call would be taken does the box show its
// button ("Call"), and a press sends the car to this floor. A call while the car rides is refused,
// as the car's own panel refuses it, so a ride is never cut short or doubled. The left hand's grip
// presses it too and holds until the car stands here.
class LiftCallButton : public Applicables, public I_Interactable {
    GRIP_COMPONENT(LiftCallButton)

    engine::Ref<Elvator> elvator;
    // 2, 1 (the ground floor), -1 or -2.
    int floor = 1;
    std::string msgCall = "Press Call to bring the lift to this floor";
    std::string msgHere = "The lift is here";
    std::string msgComing = "The lift is on its way";
    // Riding to another floor; "{floor}" becomes that floor's name ("floor 2", "the ground floor").
    std::string msgGoing = "The lift is going to {floor}. Call it once it stops";
    std::string msgOutOfOrder = "This call button is out of order";

    static constexpr const char* kName = "Lift";
    static constexpr const char* kButtonLabel = "Call";

    // "the ground floor" for 1, "floor N" for the others.
    static std::string floorName(int floor);

    // The car stands at this floor.
    bool isActionComplete() const override;
    // The car's place decides; nothing to set.
    void setIsActionComplete(bool) override {}

    // Calls the car unless it rides or is here already.
    void DoAnimation() override;
    void ShowMessage(UIManager& manager) override;
    void HideMessage(UIManager& manager) override;
    void ButtonClick(UIManager& manage) override;

protected:
    void onUpdate() override;

private:
    // What the box says of the car; the line and the button change only when this does.
    struct Sight {
        enum Kind { OutOfOrder, Callable, Here, Coming, Going } kind;
        int going;
        bool operator==(const Sight&) const = default;
    };

    void Init() override;
    bool callable() const;
    Sight sight() const;
    std::string line(Sight s) const;
    // The box, while it shows this button's message.
    InteractableUI* shownBox() const;

    engine::Ref<UIManager> shownOn_;
    unsigned long showing_ = 0; // the box's count of showings when it showed this button's line
    Sight shown_{Sight::OutOfOrder, 0};
};
