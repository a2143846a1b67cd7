#include "menus/BackButton.h"

#include "menus/Panel.h"
#include "menus/TypeText.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSystem.h"

GRIP_REGISTER(BackButton) {
    b.field("quit", &BackButton::quit);
    b.op("GoBack", &BackButton::GoBack);
}

void BackButton::onUpdate() {
    const engine::Input* input = scene().context().get<engine::Input>();
    // A game controller's B goes back as a phone's back button does.
    if (input && (input->keyDown("Escape") || input->padButtonDown("b"))) GoBack();
}

void BackButton::GoBack() {
    // A pop-up lies over everything: the one listed last is drawn on top.
    Panel* open = nullptr;
    for (Panel* p : scene().findObjectsOfType<Panel>())
        if (p->object().activeInHierarchy()) open = p;
    if (open) {
        open->Fade_In();
        return;
    }
    // The story, at the first start or told again from the menu, is skipped as a tap closes it.
    for (TypeText* story : scene().findObjectsOfType<TypeText>())
        if (story->showing()) {
            story->CloseIntro();
            return;
        }
    engine::UiSystem* ui = scene().system<engine::UiSystem>();
    engine::Transform& canvas = transform();
    for (int i = canvas.childCount() - 1; i >= 0; --i) {
        engine::Object& child = canvas.child(i)->object();
        const auto* group = child.getComponent<engine::CanvasGroup>();
        if (!child.activeInHierarchy() || !group || !group->interactable() || group->alpha() <= 0.0f)
            continue;
        engine::Transform* back = child.transform().find("Back");
        if (!back || !back->object().getComponent<engine::Button>() || !ui) continue;
        ui->press(back->object());
        return;
    }
    if (QuitGame* q = quit.get()) q->AskToQuit();
}
