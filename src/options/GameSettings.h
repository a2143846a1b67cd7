#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

namespace engine {
class Log;
class Settings;
} // namespace engine

// What the player chooses in the settings panel, each value under its own key in the stored
// settings. The defaults are how the game plays when nothing was chosen. A stored value that is out
// of its range, or of the wrong kind (a text where a number belongs), counts as not stored: the
// default is used and, when a log is given, one warning line says so. The settings panel reads them
// with readAndMend, which also stores the default in the damaged value's place, so the warning is
// heard once and not again at every start.
class GameSettings {
public:
    enum Key {
        LookSensitivity,
        InvertLook,
        EffectsVolume,
        MusicVolume,
        FrameCap,
        Resolution,
        ControlsSize,
        ControlsOpacity,
        LeftHanded,
        Language,
        Captions,
        TextSize,
        // The game controller: each action's button, as its place in PadControls::buttons(), and
        // whether the pad rumbles.
        PadLeftHand,
        PadRightHand,
        PadJump,
        PadCrouch,
        PadRelease,
        PadTake,
        Rumble,
        KeyCount
    };

    struct Rule {
        const char* key;
        // Whole numbers are stored as integers, the rest as floats.
        bool whole;
        double minValue, maxValue, fallback;
        // When not empty, the only values allowed.
        std::span<const int> choices;
    };
    static const Rule& rule(Key key);

    // The values as stored, each checked against its rule.
    static GameSettings read(const engine::Settings& stored, engine::Log* log = nullptr);
    // The same, warning in the log, and each value that fell back is stored again as its default
    // (written to the file by the store's next flush, as any change is).
    static GameSettings readAndMend(engine::Settings& stored, engine::Log& log);

    double value(Key key) const { return values_[key]; }
    // Keeps the value within the key's rule (the nearest allowed value) and stores it under the key.
    // Returns the value kept.
    double change(Key key, double value, engine::Settings& stored);

    // A multiplier on the look's degrees per pixel, 0.25 to 4.
    float lookSensitivity() const { return static_cast<float>(values_[LookSensitivity]); }
    bool invertLook() const { return values_[InvertLook] != 0.0; }
    // Percentages, 0 to 100.
    int effectsVolume() const { return static_cast<int>(values_[EffectsVolume]); }
    int musicVolume() const { return static_cast<int>(values_[MusicVolume]); }
    // Frames a second: 30, 60 or 0 for the display's own rate.
    int frameCap() const { return static_cast<int>(values_[FrameCap]); }
    // The 3D view's size, a percentage of the window's (100, 75 or 50), or 0: Auto, smaller while
    // frames miss their time and back up when there is room (ViewScaleController).
    int resolution() const { return static_cast<int>(values_[Resolution]); }
    // Percentages of the controls' authored size (75 to 150) and opacity (20 to 100).
    int controlsSize() const { return static_cast<int>(values_[ControlsSize]); }
    int controlsOpacity() const { return static_cast<int>(values_[ControlsOpacity]); }
    // Joystick on the right, buttons on the left, looking on the left half of the screen.
    bool leftHanded() const { return values_[LeftHanded] != 0.0; }
    // The language the screen shows, stored as its place in languages(): 0 English, 1 German,
    // 2 Russian, 3 Japanese.
    int language() const { return static_cast<int>(values_[Language]); }
    const char* languageCode() const { return languages()[static_cast<std::size_t>(language())]; }
    // Captions for the sounds that mean something, in a strip above the controls.
    bool captions() const { return values_[Captions] != 0.0; }
    // A percentage of every text's authored size: 100, 110, 125 or 150.
    int textSize() const { return static_cast<int>(values_[TextSize]); }
    // A short rumble on a grip, on being caught, on the glass breaking (a pad that has a motor).
    bool rumble() const { return values_[Rumble] != 0.0; }
    // The codes of the languages the game has a strings table for, in their stored order.
    static std::span<const char* const> languages();
    // The first of the system's languages (codes as "de") that the game has, as a stored value.
    static std::optional<int> languageOf(std::span<const std::string> preferred);

    // The mixer's gain for a volume percentage: a square, so that the slider's middle sounds half
    // as loud rather than hardly quieter.
    static float gainOf(int percent);

private:
    GameSettings();
    static double constrained(const Rule& rule, double value);
    // Reads every key; `damaged` says which stored values fell back to their default.
    static GameSettings readKeys(const engine::Settings& stored, engine::Log* log,
                                 std::array<bool, KeyCount>& damaged);

    std::array<double, KeyCount> values_{};
};
