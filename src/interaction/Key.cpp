/*
 * Handles a key's message, its button and the take itself. The scanner calls ShowMessage and then
 * ButtonClick; a press, or the grip, ends in DoAnimation, which fires the hooks. The completion
 * flag decides whether the button is offered again, but does not block another DoAnimation.
 */
#include "interaction/Key.h"

#include "interaction/WorldSound.h"

#include "interaction/UIManager.h"
#include "player/HandGrapper.h"

GRIP_REGISTER(Key) {
    b.inherit<Applicables>();
    b.field("OnComplete", &Key::OnComplete);
    b.field("OnCompleteNotSave", &Key::OnCompleteNotSave);
    b.field("msg", &Key::msg);
    b.field("title", &Key::title);
    b.field("takeSound", &Key::takeSound);
    b.field("handOnly", &Key::handOnly);
    b.property("isActionComplete", &Key::isActionComplete, &Key::setIsActionComplete);
    b.op("DoAnimation", &Key::DoAnimation);
    b.op("CallOnComplete", &Key::CallOnComplete);
    b.op("CheckEventIntialization", &Key::CheckEventIntialization);
}

// Only warns: the key stays in the scene and its message still shows.
void Key::Init() {
    if (handOnly && object().name().find(HandGrapper::kLeftHandle) == std::string::npos)
        log().warning("Key " + object().path() + " is for the hand only, but its name has no \"" +
                      HandGrapper::kLeftHandle + "\": nothing can take it");
}

void Key::ShowMessage(UIManager& manager) {
    InteractableUI* box = manager.messageBox.get();
    if (!box) return;
    box->ShowMsg();
    // Must follow ShowMsg, which clears a name set through SetUIName; set earlier, the title would
    // be wiped at once.
    if (!title.empty()) box->SetUIName(title);
    box->SetUIDetails(msg);
}

void Key::HideMessage(UIManager& manager) {
    if (InteractableUI* box = manager.messageBox.get()) box->HideMsg();
}

void Key::ButtonClick(UIManager& manage) {
    InteractableUI* box = manage.messageBox.get();
    // Asks for the button even when the key cannot be taken by it, because that call also removes
    // old listeners and hides it.
    btnClicker* button = box ? box->ClearButton(takenByButton()) : nullptr;
    if (!button) return;
    // Handles, not pointers: the key or the screen may be gone by the time the
    // button is pressed.
    button->onClick.addListener([key = engine::Ref<Key>(this), ui = engine::Ref<UIManager>(&manage)] {
        if (Key* k = key.get()) {
            k->DoAnimation();
            if (UIManager* m = ui.get()) k->HideMessage(*m);
        }
    });
}

void Key::DoAnimation() {
    // Set before the hooks fire, so a listener that reads the flag already sees the key as taken.
    actionComplete_ = true;
    playWorldSound(scene(), takeSound, transform().position(), 2.0f, 25.0f);
    if (OnComplete.isSet()) OnComplete.fire();
    if (OnCompleteNotSave.isSet()) OnCompleteNotSave.fire();
}

// Repeats only the lasting effect: no sound, no OnCompleteNotSave, and the flag stays as it was.
void Key::CallOnComplete() {
    if (OnComplete.isSet()) OnComplete.fire();
}

void Key::CheckEventIntialization() {
    if (!OnComplete.isSet()) OnComplete.create();
}
