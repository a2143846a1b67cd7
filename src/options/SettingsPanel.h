#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "options/GameSettings.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/Text.h"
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
//
// Above 100 % text size its rows no longer fit the screen's height at the full size: they are dealt
// out in one column onto pages that do, with the title above them and a page stepper beside Back
// ("<  2 / 5  >", also turned by the mouse wheel), so every label is drawn at the full text size.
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
    // The stepper that turns the pages when the rows are paged; hidden at 100 %.
    engine::Ref<engine::Stepper> pages;
    // The title and the columns' headings, moved when the rows are paged.
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> lookAndSound;
    engine::Ref<engine::Text> screenAndControls;
    double fadeSeconds = 0.25;

    void Open();
    void Close();
    bool isOpen() const;

    const GameSettings& values() const { return *values_; }
    // How many pages the rows are dealt onto now (1 at 100 %, where they show as authored).
    int pageCount() const { return static_cast<int>(pageStarts_.size()); }
    // The page shown, from 0.
    int page() const;
    // The headings and the rows in reading order: the left column's, then the right one's.
    std::vector<engine::RectTransform*> rows() const;

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void show();
    void changed(GameSettings::Key key, double value);
    void applyVolumes() const;
    void applyControls() const;
    void applyLanguage() const;
    void applyCaptions() const;
    void applyTextSize(bool keepTextSizeRow = false);
    void showSlider(engine::Slider* slider, float value, const std::string& text) const;
    // Deals the rows out onto pages for the text size and the panel's size, when either changed,
    // showing the page of the text size's own row when asked (it was just pressed), else the page of
    // the first row shown.
    void paginate(bool keepTextSizeRow = false);
    void showPage(int page);

    struct Placed {
        engine::RectTransform* rect;
        glm::vec2 at, size; // its anchored position and size delta as authored
    };
    std::vector<Placed> authored_;
    std::vector<int> pageStarts_; // the index in rows() each page starts at
    float pagedScale_ = 0.0f;
    glm::vec2 pagedSize_{0.0f};

    std::optional<GameSettings> values_;
};
