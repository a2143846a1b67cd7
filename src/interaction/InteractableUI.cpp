/*
 * Runs the shared message box: its two text lines, its button and its fade. ShowMsg resets what
 * the previous user changed, so callers set a name, label or button state after it. shown_ records
 * the wanted state at once, without waiting for a fade to finish. Text and button parts that are
 * not assigned are skipped.
 */
#include "interaction/InteractableUI.h"

GRIP_REGISTER(InteractableUI) {
    b.field("txtName", &InteractableUI::txtName);
    b.field("txtMsgDetail", &InteractableUI::txtMsgDetail);
    b.field("btn", &InteractableUI::btn);
    b.field("txtButton", &InteractableUI::txtButton);
    b.field("buttonText", &InteractableUI::buttonText);
    b.op("ShowMsg", &InteractableUI::ShowMsg);
    b.op("HideMsg", &InteractableUI::HideMsg);
    b.op<InteractableUI, std::string>("SetUIDetails", &InteractableUI::SetUIDetails);
    b.op<InteractableUI, std::shared_ptr<Item>>("SetUIDetails", &InteractableUI::SetUIDetails);
    b.op("SetUIName", &InteractableUI::SetUIName);
    b.op("SetButtonShown", &InteractableUI::SetButtonShown);
}

// Looked up on first use and kept; while none is found, each call looks again.
FadeInOut* InteractableUI::fade() {
    if (!fade_) fade_.reset(getComponent<FadeInOut>());
    return fade_.get();
}

// On purpose: the box appears through the fade's Fade_Out_Method and leaves through
// Fade_In_Method; the fade's names say the reverse of what they do.
void InteractableUI::ShowMsg() {
    SetButtonShown(true);
    SetButtonText(buttonText);
    // Only a name from SetUIName is wiped; one written from an item does not raise the flag.
    if (nameIsLent_) {
        nameIsLent_ = false;
        if (engine::Text* t = txtName.get()) t->setText("");
    }
    shown_ = true;
    // Counts calls, not appearances: a caller that kept 3 and now reads 4 knows another showing
    // has replaced its own, even if the box never hid between them.
    ++showings_;
    if (FadeInOut* f = fade()) f->Fade_Out_Method();
}

// A fade out always starts from full: run again on a hidden box it would pop it back up.
void InteractableUI::HideMsg() {
    if (!shown_) return;
    shown_ = false;
    if (FadeInOut* f = fade()) f->Fade_In_Method();
}

void InteractableUI::SetUIDetails(std::string msg) {
    if (engine::Text* t = txtMsgDetail.get()) t->setText(std::move(msg));
}

void InteractableUI::SetUIDetails(std::shared_ptr<Item> item) {
    if (!item) return;
    if (engine::Text* t = txtName.get()) t->setText(item->name);
    if (engine::Text* t = txtMsgDetail.get()) t->setText(item->msg);
}

void InteractableUI::SetUIName(std::string name) {
    engine::Text* t = txtName.get();
    if (!t) return;
    t->setText(std::move(name));
    nameIsLent_ = true;
}

void InteractableUI::SetButtonText(std::string label) {
    if (engine::Text* t = txtButton.get()) t->setText(std::move(label));
}

void InteractableUI::SetButtonShown(bool shown) {
    if (btnClicker* b = btn.get()) b->object().setActive(shown);
}

// Listeners go even when nothing is armed, so the hidden button keeps no action from an earlier
// object. A null result tells the caller to add no listener.
btnClicker* InteractableUI::ClearButton(bool armed) {
    btnClicker* button = btn.get();
    if (!button) return nullptr;
    button->onClick.removeAllListeners();
    SetButtonShown(armed);
    return armed ? button : nullptr;
}
