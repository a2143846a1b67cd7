#pragma once

#include <vector>

#include "platform/render/Draw2D.h"

namespace engine {

class Font;
class FrameSignature;

// Draw2D onto the current display's screen. Triangles are gathered and sent in one call per run of
// the same texture; flush() sends what is left (the renderer calls it after each overlay). What it
// sends, and where it clips, goes into the signature given, if any; one that does not draw only
// signs, to tell whether a frame would show anything new.
class GlDraw2D : public Draw2D {
public:
    enum class Mode { Draw, SignOnly };
    GlDraw2D(glm::ivec2 screen, Font* font, FrameSignature* signature = nullptr, Mode mode = Mode::Draw);
    ~GlDraw2D() override;

    glm::ivec2 screenSize() const override { return screen_; }
    void triangles(const Vertex2D* vertices, std::size_t count, const Texture* texture) override;
    void text(std::string_view utf8, glm::vec2 topLeft, float pixelHeight, glm::vec4 colour) override;
    glm::vec2 measureText(std::string_view utf8, float pixelHeight) const override;
    void flush() override;
    void clip(std::optional<glm::ivec4> rectangle) override;

private:
    glm::ivec2 screen_;
    Font* font_;
    FrameSignature* signature_;
    Mode mode_;
    const Texture* batchTexture_ = nullptr;
    std::vector<Vertex2D> batch_;
};

} // namespace engine
