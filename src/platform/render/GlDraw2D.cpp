/*
 * Turns overlay triangles and text into batches that share a texture, and hands them to the
 * current display's renderer. Text becomes two triangles per glyph and takes the same path as
 * other triangles. Each batch is folded into the signature before it is drawn, and a clip change
 * first sends what was gathered under the old clip.
 */
#include "platform/render/GlDraw2D.h"

#include "platform/render/Display.h"
#include "platform/render/Font.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/GlRenderer.h"

namespace engine {

GlDraw2D::GlDraw2D(glm::ivec2 screen, Font* font, FrameSignature* signature, Mode mode)
    : screen_(screen), font_(font), signature_(signature), mode_(mode) {
}

GlDraw2D::~GlDraw2D() {
    flush();
}

void GlDraw2D::triangles(const Vertex2D* vertices, std::size_t count, const Texture* texture) {
    // The waiting batch must go out under its own texture before the new one is recorded.
    if (texture != batchTexture_) flush();
    batchTexture_ = texture;
    // Drops an incomplete last triangle: of 8 vertices, 6 are kept.
    batch_.insert(batch_.end(), vertices, vertices + count - count % 3);
}

void GlDraw2D::text(std::string_view utf8, glm::vec2 topLeft, float pixelHeight, glm::vec4 colour) {
    if (font_ == nullptr) return;
    font_->layout(utf8, topLeft, pixelHeight, [&](const Font::GlyphQuad& q) {
        const Vertex2D a{q.topLeft, q.uvTopLeft, colour};
        const Vertex2D b{{q.bottomRight.x, q.topLeft.y}, {q.uvBottomRight.x, q.uvTopLeft.y}, colour};
        const Vertex2D c{q.bottomRight, q.uvBottomRight, colour};
        const Vertex2D d{{q.topLeft.x, q.bottomRight.y}, {q.uvTopLeft.x, q.uvBottomRight.y}, colour};
        const Vertex2D corners[6] = {a, b, c, a, c, d};
        triangles(corners, 6, q.page);
    });
}

glm::vec2 GlDraw2D::measureText(std::string_view utf8, float pixelHeight) const {
    return font_ == nullptr ? glm::vec2(0.0f) : font_->measure(utf8, pixelHeight);
}

void GlDraw2D::flush() {
    // The texture counts by its address, not its pixels. Signing comes first and does not depend
    // on the mode or on a display being open.
    if (signature_ != nullptr && !batch_.empty())
        signature_->value(batchTexture_).bytes(batch_.data(), batch_.size() * sizeof(Vertex2D));
    if (Display* display = Display::current(); display != nullptr && !batch_.empty() && mode_ == Mode::Draw)
        display->renderer().draw2D(batch_.data(), batch_.size(), batchTexture_, screen_);
    batch_.clear();
}

// Takes x, y from the top, width and height. On a screen 720 high, y 100 with height 50 becomes
// 720 - 100 - 50 = 570.
void GlDraw2D::clip(std::optional<glm::ivec4> rectangle) {
    flush();
    // The screen's rows count from the bottom in GL.
    if (rectangle) rectangle->y = screen_.y - rectangle->y - rectangle->w;
    if (signature_ != nullptr) signature_->value(rectangle.value_or(glm::ivec4(-1)));
    if (mode_ == Mode::Draw) GlRenderer::clip(rectangle);
}

} // namespace engine
