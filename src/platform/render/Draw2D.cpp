/*
 * Builds a rectangle from two triangles sharing the a-c diagonal, with uv (0,0) at the top left,
 * and passes them to the subclass's triangles().
 */
#include "platform/render/Draw2D.h"

namespace engine {

void Draw2D::quad(glm::vec2 topLeft, glm::vec2 size, glm::vec4 colour, const Texture* texture) {
    const glm::vec2 a = topLeft, b = topLeft + glm::vec2(size.x, 0), c = topLeft + size,
                    d = topLeft + glm::vec2(0, size.y);
    const Vertex2D v[6] = {{a, {0, 0}, colour}, {b, {1, 0}, colour}, {c, {1, 1}, colour},
                           {a, {0, 0}, colour}, {c, {1, 1}, colour}, {d, {0, 1}, colour}};
    triangles(v, 6, texture);
}

} // namespace engine
