#include "mechanisms/LiftCallButton.h"

#include "interaction/UIManager.h"

GRIP_REGISTER(LiftCallButton) {
    b.inherit<Applicables>();
    b.field("elvator", &LiftCallButton::elvator);
    b.field("floor", &LiftCallButton::floor);
    b.field("msgCall", &LiftCallButton::msgCall);
    b.field("msgHere", &LiftCallButton::msgHere);
    b.field("msgComing", &LiftCallButton::msgComing);
    b.property("isActionComplete", &LiftCallButton::isActionComplete, &LiftCallButton::setIsActionComplete);
    b.op("DoAnimation", &LiftCallButton::DoAnimation);
}

void LiftCallButton::Init() {
    if (!Elvator::floorHeight(floor))
        log().warning("Lift call button " + object().path() + ": " + std::to_string(floor) +
                      " is no floor (2, 1, -1 or -2); it calls nothing");
}

bool LiftCallButton::isActionComplete() const {
    const Elvator* lift = elvator.get();
    return lift && lift->standsAt(floor);
}

bool LiftCallButton::callable() const {
    const Elvator* lift = elvator.get();
    return lift && Elvator::floorHeight(floor) && !lift->isMoving() && !lift->standsAt(floor);
}

void LiftCallButton::DoAnimation() {
    if (!callable()) return;
    elvator.get()->requestFloor(floor);
    log().info("Lift called to floor " + std::to_string(floor));
}

void LiftCallButton::ShowMessage(UIManager& manager) {
    InteractableUI* box = manager.messageBox.get();
    if (!box) return;
    box->ShowMsg();
    box->SetUIName(kName);
    const Elvator* lift = elvator.get();
    box->SetUIDetails(callable() ? msgCall : lift && lift->isMoving() ? msgComing : msgHere);
}

void LiftCallButton::HideMessage(UIManager& manager) {
    if (InteractableUI* box = manager.messageBox.get()) box->HideMsg();
}

// Shown and armed only while a call would be taken. With the car here or on its way the box
// shows its line alone, and whatever an earlier thing put on the button is cleared.
void LiftCallButton::ButtonClick(UIManager& manage) {
    InteractableUI* box = manage.messageBox.get();
    btnClicker* button = box ? box->btn.get() : nullptr;
    if (!button) return;
    button->onClick.removeAllListeners();
    box->SetButtonShown(callable());
    if (!callable()) return;
    box->SetButtonText(kButtonLabel);
    button->onClick.addListener(
        [self = engine::Ref<LiftCallButton>(this), ui = engine::Ref<UIManager>(&manage)] {
            if (LiftCallButton* b = self.get()) {
                b->DoAnimation();
                if (UIManager* m = ui.get()) b->HideMessage(*m);
            }
        });
}
