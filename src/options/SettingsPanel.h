#pragma once

#include <optional>

#include "options/GameSettings.h"
#include "platform/scene/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/Toggle.h"

// The settings panel, the same in the menu and behind the pause panel: each widget shows one of
// the player's settings and changes it at once, storing it under its key and passing it on to what
// uses it (the look, the on-screen controls, the mixer's volumes, the window's frame cap and its view's
// resolution).
//
// When the scene starts it reads the stored settings, says in the log which stored values it could
// not use, sets the mixer's volumes and the language of the strings table (on the first start, the
// first of the system's languages that the game has). It opens and closes on the interface's clock, so it
// works while the game is paused.
class SettingsPanel : public engine::Component {
    GRIP_COMPONENT(SettingsPanel)

    // The look's multiplier, on a slider that runs over its doublings (-2 is 0.25x, 2 is 4x), so
    // 1x sits in the middle.
    engine::Ref<engine::Slider> lookSensitivity;
    engine::Ref<engine::Toggle> invertLook;
    engine::Ref<engine::Slider> effectsVolume;
    engine::Ref<engine::Slider> musicVolume;
    // Its options in this order: 30, 60 frames a second, the display's rate.
    engine::Ref<engine::Stepper> frameCap;
    // Its options in this order: Auto, 100 %, 75 %, 50 % of the window's size for the 3D view.
    engine::Ref<engine::Stepper> resolution;
    engine::Ref<engine::Slider> controlsSize;
    engine::Ref<engine::Slider> controlsOpacity;
    engine::Ref<engine::Toggle> leftHanded;
    // Its options in the order of GameSettings::languages().
    engine::Ref<engine::Stepper> language;
    engine::Ref<engine::Toggle> captions;
    // Its options in the order of the text sizes: 100, 110, 125, 150 %.
    engine::Ref<engine::Stepper> textSize;
    double fadeSeconds = 0.25;

    void Open();
    void Close();
    bool isOpen() const;

    const GameSettings& values() const { return *values_; }

protected:
    void onCreate() override;
    void onStart() override;

private:
    void show();
    void changed(GameSettings::Key key, double value);
    void applyVolumes() const;
    void applyControls() const;
    void applyLanguage() const;
    void applyCaptions() const;
    void applyTextSize() const;
    void label(engine::Slider* slider, const std::string& text) const;

    std::optional<GameSettings> values_;
};
