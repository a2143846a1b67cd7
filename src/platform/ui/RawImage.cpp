/*
 * Draws the texture as a single quad over the rectangle, tinted by the colour, or nothing when
 * fully transparent.
 */
#include "platform/ui/RawImage.h"

#include "platform/render/Draw2D.h"

namespace engine {

GRIP_REGISTER(RawImage) {
    b.inherit<Graphic>();
    b.field("texture", &RawImage::texture_);
}

void RawImage::drawInto(Draw2D& draw, glm::vec2 topLeft, glm::vec2 size, float alpha, float, float) const {
    Color c = colour();
    c.a *= alpha;
    if (c.a > 0.0f) draw.quad(topLeft, size, c, texture_.get());
}

} // namespace engine
