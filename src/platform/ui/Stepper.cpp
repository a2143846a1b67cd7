/*
 * Keeps an index within a list of options, shows the chosen text and enables the buttons that lead
 * somewhere. Clicks reach setIndex() through Next() and Previous(); it clamps the index, refreshes
 * the display and fires onValueChanged if the index really moved.
 */
#include "platform/ui/Stepper.h"

#include <algorithm>
#include <utility>

#include "platform/scene/WhileAlive.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace engine {

GRIP_REGISTER(Stepper) {
    b.field("options", &Stepper::options_);
    b.field("index", &Stepper::index_);
    b.field("label", &Stepper::label_);
    b.field("previous", &Stepper::previous_);
    b.field("next", &Stepper::next_);
    b.field("onValueChanged", &Stepper::onValueChanged);
    b.op("Next", &Stepper::Next);
    b.op("Previous", &Stepper::Previous);
    b.op("SetIndex", &Stepper::setIndex);
}

void Stepper::onCreate() {
    onValueChanged.create();
    index_ = constrained(index_);
    show();
}

void Stepper::onStart() {
    if (Button* b = previous_.get()) b->onClick.addListener(whileAlive(this, &Stepper::Previous));
    if (Button* b = next_.get()) b->onClick.addListener(whileAlive(this, &Stepper::Next));
}

int Stepper::constrained(int index) const {
    // The empty case is split off because the upper bound would be -1, below the lower one, which
    // std::clamp does not allow.
    return options_.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Stepper::show() {
    if (Text* label = label_.get()) label->setText(options_.empty() ? std::string() : options_[index_]);
    // An end with nothing beyond it has no button to press.
    if (Button* b = previous_.get()) b->setInteractable(index_ > 0);
    // With no options index_ is 0, and 0 + 1 < 0 is false, so both buttons are disabled.
    if (Button* b = next_.get()) b->setInteractable(index_ + 1 < static_cast<int>(options_.size()));
}

void Stepper::setIndexWithoutNotify(int index) {
    index_ = constrained(index);
    show();
}

void Stepper::setOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // Clamps the old index against the new list: index 4 with three new options becomes 2, and no
    // event fires.
    setIndexWithoutNotify(index_);
}

void Stepper::setIndex(int index) {
    const int before = index_;
    setIndexWithoutNotify(index);
    // Next() on the last option clamps back to the same index, so nothing fires.
    if (index_ != before) onValueChanged.fire();
}

void Stepper::Next() {
    setIndex(index_ + 1);
}

void Stepper::Previous() {
    setIndex(index_ - 1);
}

} // namespace engine
