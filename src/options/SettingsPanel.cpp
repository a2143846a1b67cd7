#include "options/SettingsPanel.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "options/Captions.h"
#include "options/ScreenControls.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Strings.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

GRIP_REGISTER(SettingsPanel) {
    b.field("lookSensitivity", &SettingsPanel::lookSensitivity);
    b.field("invertLook", &SettingsPanel::invertLook);
    b.field("effectsVolume", &SettingsPanel::effectsVolume);
    b.field("musicVolume", &SettingsPanel::musicVolume);
    b.field("frameCap", &SettingsPanel::frameCap);
    b.field("resolution", &SettingsPanel::resolution);
    b.field("controlsSize", &SettingsPanel::controlsSize);
    b.field("controlsOpacity", &SettingsPanel::controlsOpacity);
    b.field("leftHanded", &SettingsPanel::leftHanded);
    b.field("language", &SettingsPanel::language);
    b.field("captions", &SettingsPanel::captions);
    b.field("textSize", &SettingsPanel::textSize);
    b.field("fadeSeconds", &SettingsPanel::fadeSeconds);
    b.op("Open", &SettingsPanel::Open);
    b.op("Close", &SettingsPanel::Close);
}

namespace {

using Key = GameSettings::Key;

std::string percent(double v) {
    return std::to_string(static_cast<int>(v)) + " %";
}

std::string times(double v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2gx", v);
    return text;
}

// The place of a value among its key's allowed values (0 when it is not one).
int choiceIndex(Key key, int value) {
    const auto choices = GameSettings::rule(key).choices;
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == value) return static_cast<int>(i);
    return 0;
}

} // namespace

// At creation, so the menu's and the level's first sounds already play at the player's volumes. A
// damaged value is said once and mended, so the next start is quiet.
void SettingsPanel::onCreate() {
    values_ = GameSettings::readAndMend(settings(), log());
    const engine::Strings* strings = scene().context().get<engine::Strings>();
    if (!settings().hasKey(GameSettings::rule(Key::Language).key) && strings)
        if (auto first = GameSettings::languageOf(strings->preferred()))
            values_->change(Key::Language, *first, settings());
    applyVolumes();
    applyLanguage();
    applyTextSize();
}

void SettingsPanel::onStart() {
    show();
    // Each widget stores its key when it changes, read as the key's value.
    const auto listen = [this](engine::EventHook& hook, auto read, Key key) {
        hook.addListener([self = engine::Ref<SettingsPanel>(this), read, key] {
            if (SettingsPanel* p = self.get()) p->changed(key, read());
        });
    };
    const auto slider = [&](engine::Slider* s, Key key) {
        if (s)
            listen(
                s->onValueChanged, [s] { return static_cast<double>(s->value()); }, key);
    };
    const auto toggle = [&](engine::Toggle* t, Key key) {
        if (t)
            listen(
                t->onValueChanged, [t] { return t->isOn() ? 1.0 : 0.0; }, key);
    };
    // A stepper over the key's allowed values: its place in them, or `outside` past their end.
    const auto choice = [&](engine::Stepper* st, Key key, double outside) {
        if (!st) return;
        listen(
            st->onValueChanged,
            [st, key, outside] {
                const auto values = GameSettings::rule(key).choices;
                const std::size_t i = static_cast<std::size_t>(st->index());
                return i < values.size() ? static_cast<double>(values[i]) : outside;
            },
            key);
    };
    if (engine::Slider* s = lookSensitivity.get())
        listen(
            s->onValueChanged, [s] { return std::exp2(static_cast<double>(s->value())); },
            Key::LookSensitivity);
    toggle(invertLook.get(), Key::InvertLook);
    slider(effectsVolume.get(), Key::EffectsVolume);
    slider(musicVolume.get(), Key::MusicVolume);
    choice(frameCap.get(), Key::FrameCap, 0);
    choice(resolution.get(), Key::Resolution, 0);
    slider(controlsSize.get(), Key::ControlsSize);
    slider(controlsOpacity.get(), Key::ControlsOpacity);
    toggle(leftHanded.get(), Key::LeftHanded);
    if (engine::Stepper* l = language.get())
        listen(
            l->onValueChanged, [l] { return static_cast<double>(l->index()); }, Key::Language);
    toggle(captions.get(), Key::Captions);
    choice(textSize.get(), Key::TextSize, 100);
}

void SettingsPanel::label(engine::Slider* slider, const std::string& text) const {
    if (engine::Text* t = slider ? slider->valueLabel() : nullptr) t->setText(text);
}

// The widgets as the values stand, without telling anyone: nothing has changed.
void SettingsPanel::show() {
    const GameSettings& v = *values_;
    if (engine::Slider* s = lookSensitivity.get()) {
        s->setValueWithoutNotify(std::log2(v.lookSensitivity()));
        label(s, times(v.lookSensitivity()));
    }
    if (engine::Toggle* t = invertLook.get()) t->setIsOnWithoutNotify(v.invertLook());
    if (engine::Slider* s = effectsVolume.get()) {
        s->setValueWithoutNotify(static_cast<float>(v.effectsVolume()));
        label(s, percent(v.effectsVolume()));
    }
    if (engine::Slider* s = musicVolume.get()) {
        s->setValueWithoutNotify(static_cast<float>(v.musicVolume()));
        label(s, percent(v.musicVolume()));
    }
    if (engine::Stepper* f = frameCap.get())
        f->setIndexWithoutNotify(choiceIndex(Key::FrameCap, v.frameCap()));
    if (engine::Stepper* r = resolution.get())
        r->setIndexWithoutNotify(choiceIndex(Key::Resolution, v.resolution()));
    if (engine::Slider* s = controlsSize.get()) {
        s->setValueWithoutNotify(static_cast<float>(v.controlsSize()));
        label(s, percent(v.controlsSize()));
    }
    if (engine::Slider* s = controlsOpacity.get()) {
        s->setValueWithoutNotify(static_cast<float>(v.controlsOpacity()));
        label(s, percent(v.controlsOpacity()));
    }
    if (engine::Toggle* t = leftHanded.get()) t->setIsOnWithoutNotify(v.leftHanded());
    if (engine::Stepper* l = language.get()) l->setIndexWithoutNotify(v.language());
    if (engine::Toggle* t = captions.get()) t->setIsOnWithoutNotify(v.captions());
    if (engine::Stepper* t = textSize.get())
        t->setIndexWithoutNotify(choiceIndex(Key::TextSize, v.textSize()));
}

void SettingsPanel::changed(Key key, double value) {
    values_->change(key, value, settings());
    show();
    switch (key) {
    case Key::EffectsVolume:
    case Key::MusicVolume:
        applyVolumes();
        break;
    case Key::LookSensitivity:
    case Key::InvertLook:
    case Key::FrameCap:
    case Key::Resolution:
        // The look and the display read the stored settings again themselves once they change.
        break;
    case Key::ControlsSize:
    case Key::ControlsOpacity:
    case Key::LeftHanded:
        applyControls();
        break;
    case Key::Language:
        applyLanguage();
        break;
    case Key::Captions:
        applyCaptions();
        break;
    case Key::TextSize:
        applyTextSize();
        break;
    case Key::PadLeftHand:
    case Key::PadRightHand:
    case Key::PadJump:
    case Key::PadCrouch:
    case Key::PadRelease:
    case Key::PadTake:
    case Key::Rumble:
        // Read where they act, when they act: the pad's layout and its rumble.
        break;
    case Key::KeyCount:
        break;
    }
}

void SettingsPanel::applyVolumes() const {
    engine::AudioDevice* device = scene().context().get<engine::AudioDevice>();
    if (!device) return;
    device->setGroupVolume(engine::AudioDevice::Group::Effects,
                           GameSettings::gainOf(values_->effectsVolume()));
    device->setGroupVolume(engine::AudioDevice::Group::Music, GameSettings::gainOf(values_->musicVolume()));
}

void SettingsPanel::applyControls() const {
    for (ScreenControls* controls : scene().findObjectsOfType<ScreenControls>(true))
        controls->applySettings(*values_);
}

void SettingsPanel::applyTextSize() const {
    if (engine::UiSystem* ui = scene().system<engine::UiSystem>())
        ui->setTextScale(values_->textSize() / 100.0f);
}

void SettingsPanel::applyCaptions() const {
    for (Captions* c : scene().findObjectsOfType<Captions>(true))
        c->applySettings(*values_);
}

void SettingsPanel::applyLanguage() const {
    engine::Strings* strings = scene().context().get<engine::Strings>();
    const std::string code = values_->languageCode();
    if (!strings || strings->language() == code) return;
    if (auto why = strings->use(code)) log().warning("Cannot show the game in \"" + code + "\": " + *why);
}

bool SettingsPanel::isOpen() const {
    const engine::CanvasGroup* group = getComponent<engine::CanvasGroup>();
    return group && group->interactable();
}

void SettingsPanel::Open() {
    if (engine::CanvasGroup* group = getComponent<engine::CanvasGroup>()) group->showPanel(true, fadeSeconds);
}

void SettingsPanel::Close() {
    if (engine::CanvasGroup* group = getComponent<engine::CanvasGroup>())
        group->showPanel(false, fadeSeconds);
}
