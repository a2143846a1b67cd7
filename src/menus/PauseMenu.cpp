#include "menus/PauseMenu.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

GRIP_REGISTER(PauseMenu) {
    b.field("panel", &PauseMenu::panel);
    b.field("subPanel", &PauseMenu::subPanel);
    b.field("menuScene", &PauseMenu::menuScene);
    b.field("fadeSeconds", &PauseMenu::fadeSeconds);
    b.op("Pause", &PauseMenu::Pause);
    b.op("Resume", &PauseMenu::Resume);
    b.op("RestartChapter", &PauseMenu::RestartChapter);
    b.op("MainMenu", &PauseMenu::MainMenu);
    b.op("OpenSettings", &PauseMenu::OpenSettings);
    b.op("CloseSettings", &PauseMenu::CloseSettings);
}

void PauseMenu::onCreate() {
    setRunsWhilePaused(true);
}

// Both panels start closed: see-through, and letting every press pass to the game.
void PauseMenu::onStart() {
    for (engine::CanvasGroup* g : {panel.get(), subPanel.get()})
        if (g) {
            g->setAlpha(0.0f);
            g->setInteractable(false);
            g->setBlocksRaycasts(false);
        }
}

bool PauseMenu::isPaused() const {
    return paused_;
}

void PauseMenu::onUpdate() {
    const engine::Input* input = scene().context().get<engine::Input>();
    if (!input) return;
    if (input->focusLost() && !isPaused()) Pause();
    // A game controller's Start is the back button here, and so is its B while the pause is up
    // (in play B is a button of the layout).
    if (input->keyDown("Escape") || input->padButtonDown("start") ||
        (isPaused() && input->padButtonDown("b"))) {
        if (!isPaused())
            Pause();
        else if (subPanel && subPanel->interactable())
            CloseSettings();
        else
            Resume();
    }
}

void PauseMenu::show(engine::CanvasGroup& group, bool on) {
    group.showPanel(on, fadeSeconds);
}

void PauseMenu::Pause() {
    if (isPaused()) return;
    paused_ = true;
    scene().setPaused(true);
    if (panel) show(*panel, true);
    log().info("Paused");
}

void PauseMenu::Resume() {
    if (!isPaused()) return;
    if (subPanel && subPanel->interactable()) show(*subPanel, false);
    if (panel) show(*panel, false);
    paused_ = false;
    scene().setPaused(false);
    log().info("Resumed");
}

// The chapter starts again from where the stored progress says; nothing stored is lost.
void PauseMenu::RestartChapter() {
    if (auto* scenes = engine::SceneManager::of(scene())) scenes->requestLoad(scene().name());
}

void PauseMenu::MainMenu() {
    if (auto* scenes = engine::SceneManager::of(scene())) scenes->requestLoad(menuScene);
}

void PauseMenu::OpenSettings() {
    if (subPanel) show(*subPanel, true);
}

void PauseMenu::CloseSettings() {
    if (subPanel) show(*subPanel, false);
}
