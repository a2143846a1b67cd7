#pragma once

#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/EventHook.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Control.h"

namespace engine {

class RectTransform;
class Text;

// A horizontal slider: a finger that goes down on it puts the value where it touches (left end
// minValue, right end maxValue) and drags it from there until it lifts; other fingers do nothing
// meanwhile. The value is kept within the range and, with a step, on whole steps from minValue.
// The fill (a child stretched from the left) and the handle follow the value. onValueChanged
// fires, scene bindings then code listeners, each time a drag or setValue changes the value.
class Slider : public Control {
    GRIP_COMPONENT(Slider)
public:
    EventHook onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    // For showing a stored value: moves the slider without telling anyone.
    void setValueWithoutNotify(float v);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    float step() const { return step_; }
    // Where the value lies along the track, 0 at the left end to 1 at the right.
    float normalizedValue() const;
    // A label next to the slider that the owner of the slider writes the value into.
    Text* valueLabel() const { return valueLabel_.get(); }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerMove(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

protected:
    void onCreate() override;
    void onDisable() override;

private:
    float constrained(float v) const;
    void follow(float screenX);
    void place();

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float step_ = 0.0f;
    float value_ = 0.0f;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
    Ref<Text> valueLabel_;
    std::optional<int> pointer_;
};

} // namespace engine
