/*
 * Carries the two steps of leaving: asking opens the pop-up, and confirming logs the exit and
 * passes a quit request to the scene manager.
 */
#include "menus/QuitGame.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

GRIP_REGISTER(QuitGame) {
    b.field("confirm", &QuitGame::confirm);
    b.field("desktopOnly", &QuitGame::desktopOnly);
    b.op("AskToQuit", &QuitGame::AskToQuit);
    b.op("Quit", &QuitGame::Quit);
}

void QuitGame::onCreate() {
#if defined(__ANDROID__)
    if (desktopOnly) object().setActive(false);
#endif
}

void QuitGame::AskToQuit() {
    // Fade_Out is the call that opens a Panel; Fade_In would close it.
    if (Panel* panel = confirm.get()) panel->Fade_Out();
}

void QuitGame::Quit() {
    log().info("Leaving the game");
    if (engine::SceneManager* scenes = engine::SceneManager::of(scene())) scenes->requestQuit();
}
