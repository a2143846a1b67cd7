#include "options/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "options/Captions.h"
#include "options/ScreenControls.h"
#include "platform/audio/AudioDevice.h"
#include "platform/input/Input.h"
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
    b.field("pages", &SettingsPanel::pages);
    b.field("title", &SettingsPanel::title);
    b.field("lookAndSound", &SettingsPanel::lookAndSound);
    b.field("screenAndControls", &SettingsPanel::screenAndControls);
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

namespace {
engine::RectTransform* rowOf(const engine::Component* widget);
engine::RectTransform* labelOf(const engine::Stepper* stepper);
} // namespace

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

    const auto keep = [this](engine::RectTransform* r) {
        if (r) authored_.push_back({r, r->anchoredPosition(), r->sizeDelta()});
    };
    for (engine::RectTransform* r : rows())
        keep(r);
    for (const engine::Stepper* st : {frameCap.get(), resolution.get(), language.get(), textSize.get()})
        if (st) {
            keep(st->getComponent<engine::RectTransform>());
            keep(labelOf(st));
        }
    keep(title ? title->getComponent<engine::RectTransform>() : nullptr);
    if (engine::Stepper* p = pages.get()) {
        p->object().setActive(false);
        p->onValueChanged.addListener([self = engine::Ref<SettingsPanel>(this)] {
            if (SettingsPanel* panel = self.get()) panel->showPage(panel->page());
        });
    }
    paginate();
}

namespace {

engine::RectTransform* rowOf(const engine::Component* widget) {
    const engine::Transform* parent = widget ? widget->transform().parent() : nullptr;
    return parent ? parent->object().getComponent<engine::RectTransform>() : nullptr;
}

// The row's label beside a stepper, which leaves the stepper its room.
engine::RectTransform* labelOf(const engine::Stepper* stepper) {
    const engine::RectTransform* row = rowOf(stepper);
    for (const engine::Transform* t : row ? row->transform().children() : std::vector<engine::Transform*>{})
        if (t->object().name() == "Label") return t->object().getComponent<engine::RectTransform>();
    return nullptr;
}

// How much wider a paged row is than as authored, in one column with the width of the screen to
// itself, and how much of that a stepper's box takes, so a long option keeps its size too.
constexpr float kPagedWider = 120.0f;
constexpr float kPagedStepperWider = 60.0f;

// The gap between a page's rows, and between them and the title or the buttons, in the panel's units.
constexpr float kPageGap = 12.0f;
// How near a grown panel's children come to the screen's edge (RectTransform::zoomToFit).
constexpr float kEdgeMargin = 20.0f;

} // namespace

std::vector<engine::RectTransform*> SettingsPanel::rows() const {
    const auto heading = [](const engine::Text* t) {
        return t ? t->getComponent<engine::RectTransform>() : nullptr;
    };
    std::vector<engine::RectTransform*> out;
    for (engine::RectTransform* r :
         {heading(lookAndSound.get()), rowOf(lookSensitivity.get()), rowOf(invertLook.get()),
          rowOf(effectsVolume.get()), rowOf(musicVolume.get()), rowOf(captions.get()),
          heading(screenAndControls.get()), rowOf(frameCap.get()), rowOf(resolution.get()),
          rowOf(controlsSize.get()), rowOf(controlsOpacity.get()), rowOf(leftHanded.get()),
          rowOf(language.get()), rowOf(textSize.get())})
        if (r) out.push_back(r);
    return out;
}

int SettingsPanel::page() const {
    const engine::Stepper* p = pages.get();
    return p && pageCount() > 1 ? p->index() : 0;
}

void SettingsPanel::onUpdate() {
    paginate();
    const engine::Input* input = scene().context().get<engine::Input>();
    engine::Stepper* p = pages.get();
    if (!input || !p || pageCount() < 2 || !isOpen() || input->wheel() == 0.0f) return;
    // The wheel turned toward the player brings the rows below into view: the next page.
    if (input->wheel() < 0.0f)
        p->Next();
    else
        p->Previous();
}

// At 100 % the rows stand where the scene put them, in two columns. Larger, the panel could grow
// only as far as those columns fill the screen's height, so the rows go into one column cut into
// pages as tall as the screen leaves room for at the full text size: the title moves down to the
// highest place the grown panel keeps inside the screen, and each page's rows stand below it, down
// to the row of Back and the page stepper, whose corners hold them at any size.
void SettingsPanel::paginate(bool keepTextSizeRow) {
    const engine::UiSystem* ui = scene().system<engine::UiSystem>();
    const engine::RectTransform* panel = getComponent<engine::RectTransform>();
    if (!ui || !panel || authored_.empty()) return;
    const float scale = ui->textScale();
    const glm::vec2 size = panel->size();
    if (scale == pagedScale_ && size == pagedSize_) return;
    const std::vector<engine::RectTransform*> all = rows();
    engine::RectTransform* keep = keepTextSizeRow ? rowOf(textSize.get()) : nullptr;
    for (std::size_t i = 0; !keep && i < all.size(); ++i)
        if (all[i]->object().activeSelf()) keep = all[i];
    pagedScale_ = scale;
    pagedSize_ = size;
    for (const Placed& p : authored_) {
        p.rect->setAnchoredPosition(p.at);
        p.rect->setSizeDelta(p.size);
    }
    pageStarts_.assign(1, 0);
    engine::Stepper* stepper = pages.get();
    engine::RectTransform* heading = title ? title->getComponent<engine::RectTransform>() : nullptr;
    const engine::RectTransform* pager = stepper ? stepper->getComponent<engine::RectTransform>() : nullptr;
    if (scale <= 1.0f || size.y <= 0.0f || !heading || !pager) {
        for (engine::RectTransform* r : all)
            r->object().setActive(true);
        if (stepper) stepper->object().setActive(false);
        return;
    }
    // In the panel's units about its middle: the grown panel keeps each child's top within the
    // margin of the screen's top, and the corners' buttons grow up from the bottom edge.
    const float half = size.y * 0.5f;
    const float top = (half - kEdgeMargin) / scale;
    const float titleY = top - heading->sizeDelta().y * 0.5f;
    heading->setAnchoredPosition({0.0f, titleY});
    const float rowsTop = titleY - heading->sizeDelta().y * 0.5f - kPageGap;
    const float rowsBottom =
        -half / scale + pager->anchoredPosition().y + pager->sizeDelta().y * 0.5f + kPageGap;
    for (engine::RectTransform* r : all)
        if (r->sizeDelta().x > 0.0f) r->setSizeDelta(r->sizeDelta() + glm::vec2(kPagedWider, 0.0f));
    for (const engine::Stepper* st : {frameCap.get(), resolution.get(), language.get(), textSize.get()}) {
        engine::RectTransform* box = st ? st->getComponent<engine::RectTransform>() : nullptr;
        engine::RectTransform* label = labelOf(st);
        if (!box || !label) continue;
        box->setSizeDelta(box->sizeDelta() + glm::vec2(kPagedStepperWider, 0.0f));
        label->setSizeDelta(label->sizeDelta() - glm::vec2(kPagedStepperWider, 0.0f));
    }
    // Dealt out in order, each page holding the rows that fit a height (at least one): first the
    // room's, for the fewest pages, then the least height that needs no more of them, so the pages
    // hold about as much as one another rather than the last one a row alone.
    const auto deal = [&](float height, bool place) {
        int count = 1;
        float y = rowsTop;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const float h = all[i]->sizeDelta().y;
            if (y - h < rowsTop - height && y < rowsTop) {
                ++count;
                if (place) pageStarts_.push_back(static_cast<int>(i));
                y = rowsTop;
            }
            if (place) all[i]->setAnchoredPosition({0.0f, y - h * 0.5f});
            y -= h + kPageGap;
        }
        return count;
    };
    const float room = rowsTop - rowsBottom;
    const int fewest = deal(room, false);
    float fits = room, tooLow = 0.0f;
    for (int i = 0; i < 16; ++i) {
        const float mid = (fits + tooLow) * 0.5f;
        (deal(mid, false) <= fewest ? fits : tooLow) = mid;
    }
    deal(fits, true);
    std::vector<std::string> names;
    for (int i = 1; i <= pageCount(); ++i)
        names.push_back(std::to_string(i) + " / " + std::to_string(pageCount()));
    int keepPage = 0;
    for (int pg = 0; pg < pageCount(); ++pg)
        for (std::size_t i = static_cast<std::size_t>(pageStarts_[pg]); i < all.size(); ++i) {
            if (pg + 1 < pageCount() && static_cast<int>(i) >= pageStarts_[pg + 1]) break;
            if (all[i] == keep) keepPage = pg;
        }
    if (stepper) {
        stepper->object().setActive(pageCount() > 1);
        stepper->setOptions(std::move(names));
        stepper->setIndexWithoutNotify(keepPage);
    }
    showPage(keepPage);
}

void SettingsPanel::showPage(int page) {
    const std::vector<engine::RectTransform*> all = rows();
    const int count = pageCount();
    page = std::clamp(page, 0, count - 1);
    const int from = pageStarts_[static_cast<std::size_t>(page)];
    const int to =
        page + 1 < count ? pageStarts_[static_cast<std::size_t>(page) + 1] : static_cast<int>(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i]->object().setActive(static_cast<int>(i) >= from && static_cast<int>(i) < to);
}

// A slider set to a stored value without telling anyone, with the value written beside it.
void SettingsPanel::showSlider(engine::Slider* slider, float value, const std::string& text) const {
    if (!slider) return;
    slider->setValueWithoutNotify(value);
    if (engine::Text* t = slider->valueLabel()) t->setText(text);
}

// The widgets as the values stand, without telling anyone: nothing has changed.
void SettingsPanel::show() {
    const GameSettings& v = *values_;
    showSlider(lookSensitivity.get(), std::log2(v.lookSensitivity()), times(v.lookSensitivity()));
    if (engine::Toggle* t = invertLook.get()) t->setIsOnWithoutNotify(v.invertLook());
    showSlider(effectsVolume.get(), static_cast<float>(v.effectsVolume()), percent(v.effectsVolume()));
    showSlider(musicVolume.get(), static_cast<float>(v.musicVolume()), percent(v.musicVolume()));
    if (engine::Stepper* f = frameCap.get())
        f->setIndexWithoutNotify(choiceIndex(Key::FrameCap, v.frameCap()));
    if (engine::Stepper* r = resolution.get())
        r->setIndexWithoutNotify(choiceIndex(Key::Resolution, v.resolution()));
    showSlider(controlsSize.get(), static_cast<float>(v.controlsSize()), percent(v.controlsSize()));
    showSlider(controlsOpacity.get(), static_cast<float>(v.controlsOpacity()), percent(v.controlsOpacity()));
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
        applyTextSize(true);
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

void SettingsPanel::applyTextSize(bool keepTextSizeRow) {
    if (engine::UiSystem* ui = scene().system<engine::UiSystem>())
        ui->setTextScale(values_->textSize() / 100.0f);
    if (!authored_.empty()) paginate(keepTextSizeRow);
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
