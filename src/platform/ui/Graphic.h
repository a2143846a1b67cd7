#pragma once

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace engine {

class Draw2D;
class RectTransform;

// Something the canvas draws in its element's rectangle: an image, a raw image or a text label.
// Graphics are also what pointers hit, when raycastTarget is on.
class Graphic : public Component {
    GRIP_COMPONENT(Graphic)

public:
    LayoutPart layoutPart() const override { return LayoutPart::Graphic; }

    Color colour() const { return colour_; }
    void setColour(Color c) { colour_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    // Draws in the given screen rectangle (pixels, y down); alpha is the panel groups' product,
    // scale how much larger than authored it is drawn (its transforms and its panel's zoom), and
    // textScale how much larger still a text asks to be (the rest of the player's text size).
    virtual void drawInto(Draw2D& draw, glm::vec2 topLeft, glm::vec2 size, float alpha, float scale,
                          float textScale) const = 0;
    // Whether, stretched across the safe area, it is a background that also fills the insets
    // beyond it (UiSystem::drawnRect). Labels and pictures keep their rectangle.
    virtual bool fillsBehindInsets() const { return false; }

protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

private:
    Color colour_{1.0f};
    bool raycastTarget_ = true;
};

} // namespace engine
