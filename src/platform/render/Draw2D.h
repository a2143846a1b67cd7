#pragma once

#include <cstddef>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

struct Texture;

struct Vertex2D {
    glm::vec2 pos;
    glm::vec2 uv;
    glm::vec4 colour;
};

// Screen-space drawing for overlays: pixels, origin top-left, y down, straight (not premultiplied)
// alpha. Text uses the game's font, DejaVu Sans from assets/fonts.
class Draw2D {
public:
    virtual ~Draw2D() = default;

    virtual glm::ivec2 screenSize() const = 0;
    // A list of triangles, three vertices each; texture may be null for plain colour.
    virtual void triangles(const Vertex2D* vertices, std::size_t count, const Texture* texture) = 0;
    virtual void quad(glm::vec2 topLeft, glm::vec2 size, glm::vec4 colour, const Texture* texture = nullptr);
    virtual void text(std::string_view utf8, glm::vec2 topLeft, float pixelHeight, glm::vec4 colour) = 0;
    virtual glm::vec2 measureText(std::string_view utf8, float pixelHeight) const = 0;
};

} // namespace engine
