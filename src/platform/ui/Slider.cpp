/*
 * Maps a finger's screen x to a value, holds it to the range and step, and moves the fill and
 * handle to match. Pointer events go through follow() to setValue(), which fires onValueChanged
 * only when the constrained value differs from the old one. pointer_ holds the finger that owns
 * the drag, and is empty between drags. Whatever changes value_ must call place() afterwards, or
 * the picture lags behind the value.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace engine {

GRIP_REGISTER(Slider) {
    b.field("minValue", &Slider::minValue_);
    b.field("maxValue", &Slider::maxValue_);
    b.field("step", &Slider::step_);
    b.field("value", &Slider::value_);
    b.property<bool>("interactable", &Slider::interactable, &Slider::setInteractable);
    b.field("fill", &Slider::fill_);
    b.field("handle", &Slider::handle_);
    b.field("valueLabel", &Slider::valueLabel_);
    b.field("onValueChanged", &Slider::onValueChanged);
    b.op("SetValue", &Slider::setValue);
}

// The scene may list the range after the value, or a range backwards: both are read as meant.
void Slider::onCreate() {
    onValueChanged.create();
    // The swap comes before constrained(), because std::clamp needs a low bound no greater than
    // the high one.
    if (maxValue_ < minValue_) std::swap(minValue_, maxValue_);
    step_ = std::max(step_, 0.0f);
    value_ = constrained(value_);
    place();
}

void Slider::onDisable() {
    // Ends the drag, so later moves of that finger no longer match and a new press can take the
    // slider.
    pointer_.reset();
}

float Slider::constrained(float v) const {
    // NaN would pass through std::clamp unchanged, as comparisons with it are false.
    if (std::isnan(v)) v = minValue_;
    v = std::clamp(v, minValue_, maxValue_);
    // With a range of 0 to 10 and a step of 4, 9 is 2.25 steps and becomes 8; 10 is 2.5 steps,
    // rounds to 12 and is cut back to 10. So the maximum stays reachable even when it is not a
    // whole number of steps away.
    if (step_ > 0.0f) v = std::min(maxValue_, minValue_ + std::round((v - minValue_) / step_) * step_);
    return v;
}

float Slider::normalizedValue() const {
    const float span = maxValue_ - minValue_;
    return span > 0.0f ? (value_ - minValue_) / span : 0.0f;
}

void Slider::setValueWithoutNotify(float v) {
    value_ = constrained(v);
    place();
}

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    // Compared after snapping, so a drag within one step fires nothing.
    if (value_ != before) onValueChanged.fire();
}

void Slider::onPointerDown(const PointerEvent& e) {
    if (pointer_ || !isInteractable()) return;
    pointer_ = e.pointerId;
    follow(e.position.x);
}

void Slider::onPointerMove(const PointerEvent& e) {
    if (pointer_ == e.pointerId && isInteractable()) follow(e.position.x);
}

void Slider::onPointerUp(const PointerEvent& e) {
    if (pointer_ != e.pointerId) return;
    if (isInteractable()) follow(e.position.x);
    // Runs even when the slider stopped being interactable during the drag; otherwise pointer_
    // would stay set and block the next press.
    pointer_.reset();
}

void Slider::follow(float screenX) {
    const RectTransform* rect = getComponent<RectTransform>();
    if (!rect) return;
    const RectTransform::ScreenRect r = rect->screenRect();
    const float width = r.max.x - r.min.x;
    if (width <= 0.0f) return;
    const float t = std::clamp((screenX - r.min.x) / width, 0.0f, 1.0f);
    setValue(minValue_ + t * (maxValue_ - minValue_));
}

// The fill stretches from the left end to the value; the handle's centre sits on it.
void Slider::place() {
    const float t = normalizedValue();
    if (RectTransform* fill = fill_.get()) {
        fill->setAnchorMin({0.0f, fill->anchorMin().y});
        fill->setAnchorMax({t, fill->anchorMax().y});
    }
    if (RectTransform* handle = handle_.get()) {
        handle->setAnchorMin({t, handle->anchorMin().y});
        handle->setAnchorMax({t, handle->anchorMax().y});
    }
}

} // namespace engine
