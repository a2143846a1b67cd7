#pragma once

#include <string>

#include "interaction/Applicables.h"
#include "platform/animation/Animation.h"
#include "platform/animation/ClipTransition.h"
#include "platform/audio/AudioClip.h"

class UIManager;

// A door opened by its clip. It is on the "Interactable" layer but offers the
// scanner nothing: its operations are reached through actions bound in the
// scene. It counts as open at three quarters of its clip; a request while the
// clip plays or once it is open does nothing.
class Door : public Applicables {
    GRIP_COMPONENT(Door)

    bool isActionComplete = false;
    std::string msg;
    engine::Ref<engine::Animation> animator;
    engine::ClipTransition doorAnimation;
    std::shared_ptr<engine::AudioClip> openSound; // heard from the door as it starts to open

    static constexpr double kOpenAt = 0.75;

    void ShowMessage(UIManager& manager);
    // Adds its listener without clearing the button, so two calls leave two
    // listeners; a press opens the door and hides the box.
    void ButtonClick(UIManager& manage);
    void HideMessage(UIManager& manager);
    void DoAnimation();
};
