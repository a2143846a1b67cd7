#pragma once

#include <string>

#include "interaction/Applicables.h"
#include "interaction/I_Interactable.h"
#include "mechanisms/Elvator.h"

// A call button by the lift's door on one floor. Looked at, it says in the message box whether
// the car is here, on its way, or can be called; only then does the box show its button ("Call"),
// and a press sends the car to this floor. A call while the car rides is refused, as the car's
// own panel refuses it, so a ride is never cut short or doubled. The left hand's grip presses it
// too and holds until the car stands here.
class LiftCallButton : public Applicables, public I_Interactable {
    GRIP_COMPONENT(LiftCallButton)

    engine::Ref<Elvator> elvator;
    // 2, 1, -1 or -2.
    int floor = 1;
    std::string msgCall = "Press Call to bring the lift to this floor";
    std::string msgHere = "The lift is here";
    std::string msgComing = "The lift is on its way";

    static constexpr const char* kName = "Lift";
    static constexpr const char* kButtonLabel = "Call";

    // The car stands at this floor.
    bool isActionComplete() const override;
    // The car's place decides; nothing to set.
    void setIsActionComplete(bool) override {}

    // Calls the car unless it rides or is here already.
    void DoAnimation() override;
    void ShowMessage(UIManager& manager) override;
    void HideMessage(UIManager& manager) override;
    void ButtonClick(UIManager& manage) override;

private:
    void Init() override;
    bool callable() const;
};
