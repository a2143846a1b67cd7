#pragma once

namespace engine {

class Draw2D;

// Something drawn in screen space after every camera: the UI canvas (order 0), the ad panel (1000),
// the debug inspector last. Register with Overlays::add.
class Overlay {
public:
    virtual ~Overlay() = default;
    virtual int overlayOrder() const = 0;
    virtual void drawOverlay(Draw2D& draw) = 0;
};

} // namespace engine
