#pragma once

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

// A light. Directional: the sun, shining along the object's +z; the first enabled one lights
// everything and, with shadows on, casts the scene's shadows. Point: a lamp at the object's
// position that lights what is within range, fading to nothing at the range. Spot: a point light
// that shines along +z within spotAngle (the whole cone, degrees). Of the point and spot lights,
// the eight nearest to the camera light each view; a light switched off with its object (a lamp's
// bulb) lights nothing.
class Light : public Component {
    GRIP_COMPONENT(Light)

    LightType lightType() const { return type_; }
    Color colour() const { return colour_; }
    void setColour(Color colour) { colour_ = colour; }
    float intensity() const { return intensity_; }
    float range() const { return range_; }
    float spotAngle() const { return spotAngle_; }
    bool shadows() const { return shadows_; }

protected:
    // Joins the render system's list while enabled, so drawing finds it without a walk of the scene.
    void onEnable() override;
    void onDisable() override;

private:
    LightType type_ = LightType::Directional;
    Color colour_{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float spotAngle_ = 60.0f;
    bool shadows_ = true;
};

} // namespace engine
