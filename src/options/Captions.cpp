/*
 * Turns the sounds the audio device reports into a list of text lines, each with its own expiry
 * time. An update merges the new reports, drops expired lines and redraws; applying settings
 * redraws too, and turning captions off empties the list.
 */
#include "options/Captions.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Strings.h"

GRIP_REGISTER(Captions) {
    b.field("label", &Captions::label);
    b.field("holdSeconds", &Captions::holdSeconds);
    b.field("maxLines", &Captions::maxLines);
}

namespace {
// Nearer the middle than this, a sound is ahead or behind: no side is named.
constexpr float kSide = 0.35f;
} // namespace

void Captions::onStart() {
    applySettings(GameSettings::read(settings()));
}

void Captions::applySettings(const GameSettings& values) {
    on_ = values.captions();
    if (!on_) lines_.clear();
    show();
}

void Captions::onUpdate() {
    if (!on_) return;
    const double now = scene().time();
    // Oldest first, so that the newest ends at the top.
    const engine::AudioDevice* device = scene().context().get<engine::AudioDevice>();
    const auto heard = device ? device->heard() : std::vector<engine::AudioDevice::Heard>{};
    for (auto h = heard.rbegin(); h != heard.rend(); ++h) {
        // A caption has one line at most: a repeat updates its side and renews its time but keeps
        // its place.
        auto it = std::find_if(lines_.begin(), lines_.end(),
                               [&](const Line& l) { return l.caption == h->caption; });
        if (it == lines_.end()) {
            lines_.insert(lines_.begin(), {h->caption, h->side, now + holdSeconds});
        } else {
            it->side = h->side;
            it->until = now + holdSeconds;
        }
    }
    // With holdSeconds at 2, a line last heard at 10.0 goes once the time reaches 12.0.
    std::erase_if(lines_, [&](const Line& l) { return l.until <= now; });
    show();
}

void Captions::show() {
    const engine::Strings* strings = scene().context().get<engine::Strings>();
    std::string text;
    // Lines beyond maxLines stay listed and can appear when those above them expire.
    for (std::size_t i = 0; i < lines_.size() && static_cast<int>(i) < maxLines; ++i) {
        const Line& l = lines_[i];
        const std::string said = strings ? strings->lookup(l.caption) : l.caption;
        if (!text.empty()) text += "\n";
        // A side of -0.5 puts an arrow before the text, 0.5 one after it, and exactly 0.35 none.
        text += l.side < -kSide ? "\u2190 " + said : l.side > kSide ? said + " \u2192" : said;
    }
    // Without shownOnce_, an empty first text could equal shown_ and leave the group's alpha
    // unset.
    if (text == shown_ && shownOnce_) return;
    shown_ = text;
    shownOnce_ = true;
    if (engine::Text* t = label.get()) t->setText(text);
    if (engine::CanvasGroup* group = getComponent<engine::CanvasGroup>())
        group->setAlpha(text.empty() ? 0.0f : 1.0f);
}
