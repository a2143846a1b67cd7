#include "interaction/UIManager.h"

#include "options/PadControls.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"

GRIP_REGISTER(UIManager) {
    b.field("messageBox", &UIManager::messageBox);
    b.field("btnGet", &UIManager::btnGet);
}

engine::Button* UIManager::offeredButton() const {
    auto up = [](engine::Button* b) { return b && b->object().activeInHierarchy() && b->interactable(); };
    if (InteractableUI* box = messageBox.get(); box && box->isShown() && box->btn) {
        engine::Button* b = box->btn->getComponent<engine::Button>();
        if (up(b)) return b;
    }
    return up(btnGet.get()) ? btnGet.get() : nullptr;
}

// Through the interface's own routing, so the press meets what a finger's would: a box still
// fading in, a panel over it, a button switched off.
void UIManager::onUpdate() {
    const engine::Input* input = scene().context().get<engine::Input>();
    if (!input) return;
    const bool enter =
        !input->menusTakeKeys() && (input->keyDown("Return") || input->keyDown("Keypad Enter"));
    if (!enter && !PadControls::pressed(*input, settings(), PadControls::Take)) return;
    engine::UiSystem* ui = scene().system<engine::UiSystem>();
    if (engine::Button* b = offeredButton(); b && ui) ui->press(b->object());
}
