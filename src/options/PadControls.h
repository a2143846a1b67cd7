#pragma once

#include <cstdint>
#include <span>

#include "options/GameSettings.h"
#include "platform/ui/Strings.h"

namespace engine {
class Input;
class Settings;
} // namespace engine

// The game controller's layout: which of its buttons does what in play, stored with the settings
// (a key each in GameSettings) and changed on the settings' Controls page. The sticks walk and look
// and Start pauses whatever the layout; the D-pad walks the menus. Each action's reader asks here
// and then goes through the same gate as the on-screen button for it.
class PadControls {
public:
    enum Action { LeftHand, RightHand, Jump, Crouch, Release, Take, ActionCount };

    // The buttons an action can have, by SDL's names, in their stored order.
    static std::span<const char* const> buttons();
    // What the Controls page shows for a button ("LT", "A") and an action ("Left hand").
    static const char* buttonLabel(int index);
    static const char* actionLabel(Action action);
    // How a line of the strings tables' "pad" section names an action: "{lefthand}".
    static const char* placeholder(Action action);
    // Each placeholder with the label of the button the action has now ("lefthand" -> "LT").
    static engine::Strings::Names buttonNames(const engine::Settings& stored);
    // Lets the lines on screen name the pad's buttons while the pad is in use (the same rule
    // that fades the on-screen controls) and the keys and on-screen buttons otherwise. The
    // buttons' names are made again only when `namedRevision` is not the settings' revision.
    static void nameControls(engine::Strings& strings, const engine::Input& input,
                             const engine::Settings& stored, std::uint64_t& namedRevision);
    static GameSettings::Key key(Action action) {
        return GameSettings::Key(static_cast<int>(GameSettings::PadLeftHand) + static_cast<int>(action));
    }

    // The button an action has now (read again when the stored settings change).
    static const char* button(const engine::Settings& stored, Action action);
    // The action's button went down this frame.
    static bool pressed(const engine::Input& input, const engine::Settings& stored, Action action);
    // Gives the action another button; the action that had it takes the one this had, so no two
    // actions ever share a button.
    static void bind(engine::Settings& stored, Action action, int buttonIndex);

    // A short rumble of the pad, unless the player turned rumble off (or there is no pad).
    static void rumble(const engine::Input* input, const engine::Settings& stored, float strength,
                       double seconds);
    // What the game rumbles for: a hand's grip, the glass breaking, being caught.
    static constexpr float kGripStrength = 0.35f, kGlassStrength = 0.6f, kCaughtStrength = 1.0f;
    static constexpr double kGripSeconds = 0.08, kGlassSeconds = 0.25, kCaughtSeconds = 0.5;
};
