#pragma once

#include <cstddef>
#include <optional>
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
    // Sends what has been gathered so far on its way (the renderer does it after each overlay); a
    // drawing that draws at once has nothing to send.
    virtual void flush() {}
    // From now on draws only inside the rectangle (its top-left corner and size, in pixels), or
    // everywhere again (nullopt). What was asked for before keeps the clip it was asked with; a
    // drawing that keeps no pixels (a test's) has nothing to clip.
    virtual void clip(std::optional<glm::ivec4> rectangle) { (void)rectangle; }
};

} // namespace engine
