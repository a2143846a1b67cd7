#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

class GameSettings;

// The on-screen controls a player's thumbs use (the joystick and the hand, jump and crouch
// buttons), arranged as the player's settings say: grown or shrunk around the screen corner they
// belong to, faded, and for left-handed play mirrored to the other side, so the joystick sits on
// the right and the buttons on the left. The scene places each control for the right hand; that
// placement is kept and every arrangement starts again from it.
class ScreenControls : public engine::Component {
    GRIP_COMPONENT(ScreenControls)

    std::vector<engine::Ref<engine::RectTransform>> controls;
    // The two hands' launch buttons, among the controls: mirrored, they trade places, so the left
    // hand's button stays left of the right hand's.
    engine::Ref<engine::RectTransform> leftHandButton;
    engine::Ref<engine::RectTransform> rightHandButton;

    // Read from the stored settings when the scene starts, and again from the settings panel
    // whenever the player changes them.
    void applySettings(const GameSettings& settings);

protected:
    void onStart() override;

private:
    struct Placement {
        engine::Ref<engine::RectTransform> rect;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition;
        glm::vec3 scale;
        engine::Ref<engine::CanvasGroup> group;
        float alpha;
    };
    const Placement* authoredFor(const engine::RectTransform* rect) const;

    std::vector<Placement> authored_;
};
