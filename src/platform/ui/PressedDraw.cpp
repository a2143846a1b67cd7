/*
 * Moves and darkens what is drawn, then forwards it to the target.
 */
#include "platform/ui/PressedDraw.h"

namespace engine {

void PressedDraw::triangles(const Vertex2D* vertices, std::size_t count, const Texture* texture) {
    // The caller's vertices are const, so a copy is changed; scratch_ keeps its capacity between
    // calls.
    scratch_.assign(vertices, vertices + count);
    for (Vertex2D& v : scratch_) {
        v.pos = place(v.pos);
        v.colour = darken(v.colour);
    }
    target_.triangles(scratch_.data(), scratch_.size(), texture);
}

void PressedDraw::text(std::string_view utf8, glm::vec2 topLeft, float pixelHeight, glm::vec4 colour) {
    target_.text(utf8, place(topLeft), pixelHeight * scale_, darken(colour));
}

} // namespace engine
