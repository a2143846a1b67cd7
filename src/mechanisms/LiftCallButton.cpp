/*
 * One reading of the car, sight(), decides the message line, whether the box's button is armed and
 * whether a press is obeyed. ShowMessage records that reading along with the box's showing count,
 * and onUpdate compares a fresh reading against it each frame, rewriting line and button only on a
 * difference. A press runs DoAnimation, which reads the car again before it asks for the floor.
 */
#include "mechanisms/LiftCallButton.h"

#include "interaction/UIManager.h"

GRIP_REGISTER(LiftCallButton) {
    b.inherit<Applicables>();
    b.field("elvator", &LiftCallButton::elvator);
    b.field("floor", &LiftCallButton::floor);
    b.field("msgCall", &LiftCallButton::msgCall);
    b.field("msgHere", &LiftCallButton::msgHere);
    b.field("msgComing", &LiftCallButton::msgComing);
    b.field("msgGoing", &LiftCallButton::msgGoing);
    b.field("msgOutOfOrder", &LiftCallButton::msgOutOfOrder);
    b.property("isActionComplete", &LiftCallButton::isActionComplete, &LiftCallButton::setIsActionComplete);
    b.op("DoAnimation", &LiftCallButton::DoAnimation);
}

void LiftCallButton::Init() {
    if (!Elvator::floorHeight(floor))
        log().warning("Lift call button " + object().path() + ": " + std::to_string(floor) +
                      " is no floor (2, 1, -1 or -2); it calls nothing");
}

std::string LiftCallButton::floorName(int floor) {
    return floor == 1 ? "the ground floor" : "floor " + std::to_string(floor);
}

bool LiftCallButton::isActionComplete() const {
    const Elvator* lift = elvator.get();
    return lift && lift->standsAt(floor);
}

bool LiftCallButton::callable() const {
    return sight().kind == Sight::Callable;
}

LiftCallButton::Sight LiftCallButton::sight() const {
    const Elvator* lift = elvator.get();
    if (!lift || !Elvator::floorHeight(floor)) return {Sight::OutOfOrder, 0};
    // A car with a destination is reported as riding before standsAt is asked. With floor = 2, a
    // car heading to 2 gives Coming, one heading to -1 gives Going with -1, and one with no
    // destination that stands at 2 gives Here.
    if (std::optional<int> going = lift->headingTo())
        return *going == floor ? Sight{Sight::Coming, floor} : Sight{Sight::Going, *going};
    if (lift->standsAt(floor)) return {Sight::Here, floor};
    return {Sight::Callable, 0};
}

std::string LiftCallButton::line(Sight s) const {
    switch (s.kind) {
    case Sight::OutOfOrder:
        return msgOutOfOrder;
    case Sight::Callable:
        return msgCall;
    case Sight::Here:
        return msgHere;
    case Sight::Coming:
        return msgComing;
    case Sight::Going:
        break;
    }
    // Only Going gets this far. The first "{floor}" is replaced, so going = 1 yields "The lift is
    // going to the ground floor. Call it once it stops"; a text without the mark is returned
    // unchanged.
    std::string text = msgGoing;
    static constexpr std::string_view kFloor = "{floor}";
    if (auto at = text.find(kFloor); at != std::string::npos)
        text.replace(at, kFloor.size(), floorName(s.going));
    return text;
}

void LiftCallButton::DoAnimation() {
    // Tested again at the press, as the car may have moved since the button was armed. Passing
    // also proves that elvator is set, which the unchecked get() below relies on.
    if (!callable()) return;
    elvator.get()->requestFloor(floor);
    log().info("Lift called to floor " + std::to_string(floor));
}

void LiftCallButton::ShowMessage(UIManager& manager) {
    InteractableUI* box = manager.messageBox.get();
    if (!box) return;
    box->ShowMsg();
    box->SetUIName(kName);
    shown_ = sight();
    box->SetUIDetails(line(shown_));
    shownOn_.reset(&manager);
    // Once the box's count differs from this one, shownBox() returns null and onUpdate stops
    // writing to the box.
    showing_ = box->showings();
}

void LiftCallButton::HideMessage(UIManager& manager) {
    shownOn_.reset();
    if (InteractableUI* box = manager.messageBox.get()) box->HideMsg();
}

// Shown and armed only while a call would be taken. With the car here or on its way, or the
// button out of order, the box shows its line alone, and whatever an earlier thing put on the
// button is cleared.
void LiftCallButton::ButtonClick(UIManager& manage) {
    InteractableUI* box = manage.messageBox.get();
    btnClicker* button = box ? box->ClearButton(callable()) : nullptr;
    if (!button) return;
    box->SetButtonText(kButtonLabel);
    // Both references are looked up at the press, so a button or manager that is gone by then is
    // skipped.
    button->onClick.addListener(
        [self = engine::Ref<LiftCallButton>(this), ui = engine::Ref<UIManager>(&manage)] {
            if (LiftCallButton* b = self.get()) {
                b->DoAnimation();
                if (UIManager* m = ui.get()) b->HideMessage(*m);
            }
        });
}

InteractableUI* LiftCallButton::shownBox() const {
    UIManager* manager = shownOn_.get();
    InteractableUI* box = manager ? manager->messageBox.get() : nullptr;
    return box && box->isShown() && box->showings() == showing_ ? box : nullptr;
}

// While the box shows this button's message, the car's every move (leaving, arriving, heading
// elsewhere) rewrites the line and shows or hides the button with it.
void LiftCallButton::onUpdate() {
    InteractableUI* box = shownBox();
    if (!box) return;
    const Sight now = sight();
    if (now == shown_) return;
    shown_ = now;
    box->SetUIDetails(line(now));
    // shownOn_ needs no check here: shownBox() found its box through it.
    ButtonClick(*shownOn_.get());
}
