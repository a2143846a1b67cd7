#pragma once

#include <vector>

#include "platform/render/Draw2D.h"

namespace engine {

// Draws through another Draw2D with everything shrunk towards a point and darkened: how a button
// and what is on it look while a finger holds it down. Text keeps its wrapping (it is measured as
// it would be unpressed) and shrinks with the rest.
class PressedDraw : public Draw2D {
public:
    PressedDraw(Draw2D& target, glm::vec2 centre, float scale, float shade)
        : target_(target), centre_(centre), scale_(scale), shade_(shade) {}

    glm::ivec2 screenSize() const override { return target_.screenSize(); }
    void triangles(const Vertex2D* vertices, std::size_t count, const Texture* texture) override;
    void text(std::string_view utf8, glm::vec2 topLeft, float pixelHeight, glm::vec4 colour) override;
    glm::vec2 measureText(std::string_view utf8, float pixelHeight) const override {
        return target_.measureText(utf8, pixelHeight);
    }

private:
    glm::vec2 place(glm::vec2 p) const { return centre_ + (p - centre_) * scale_; }
    glm::vec4 darken(glm::vec4 c) const { return {glm::vec3(c) * shade_, c.a}; }

    Draw2D& target_;
    glm::vec2 centre_;
    float scale_, shade_;
    std::vector<Vertex2D> scratch_;
};

} // namespace engine
