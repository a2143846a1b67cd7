#pragma once

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace engine {

// A directional light shining along the object's +z. The first enabled one in the scene lights
// everything; without one, meshes get the ambient light only.
class Light : public Component {
    GRIP_COMPONENT(Light)

    Color colour() const { return colour_; }
    void setColour(Color colour) { colour_ = colour; }
    float intensity() const { return intensity_; }
    void setIntensity(float intensity) { intensity_ = intensity; }

private:
    Color colour_{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity_ = 1.0f;
};

} // namespace engine
