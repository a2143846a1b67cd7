#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/CanvasGroup.h"

// The play level's pause: the pause button in the top corner, the back button (Escape on the
// desktop) and the window losing the focus stop the game's clock and fade in the pause panel;
// Resume (or the back button again) fades it out and lets the game run on. While paused no
// input reaches the game: only this component and the user interface run.
class PauseMenu : public engine::Component {
    GRIP_COMPONENT(PauseMenu)

    engine::Ref<engine::CanvasGroup> panel;
    // An open panel on top of the pause panel (the settings) that the back button closes first.
    engine::Ref<engine::CanvasGroup> subPanel;
    std::string menuScene = "MainScene";
    double fadeSeconds = 0.25;

    void Pause();
    void Resume();
    void RestartChapter();
    void MainMenu();
    void OpenSettings();
    void CloseSettings();

    bool isPaused() const;

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void show(engine::CanvasGroup& group, bool on);

    bool paused_ = false;
};
