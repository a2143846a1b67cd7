#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

namespace engine {

// A TrueType font baked once into an alpha atlas (Latin-1 and common punctuation). Measuring and
// laying out text is plain CPU work, so the UI can size its labels in headless runs too.
class Font {
public:
    struct GlyphQuad {
        glm::vec2 topLeft, bottomRight; // screen pixels, y down
        glm::vec2 uvTopLeft, uvBottomRight;
    };

    static std::unique_ptr<Font> load(const std::string& ttfPath, std::string* error);
    // The game's font (assets/fonts/DejaVuSans.ttf), loaded on first use; null if it cannot be read.
    static const Font* game();

    glm::vec2 measure(std::string_view utf8, float pixelHeight) const;
    // Calls emit for each visible glyph; lines break at '\n'.
    void layout(std::string_view utf8, glm::vec2 topLeft, float pixelHeight,
                const std::function<void(const GlyphQuad&)>& emit) const;
    float lineHeight(float pixelHeight) const { return pixelHeight * lineSpacing_; }

    // The atlas: white pixels whose alpha is the glyph coverage.
    const Texture& atlas() const { return atlas_; }
    Texture& atlas() { return atlas_; }

private:
    Font() = default;
    struct Glyph {
        glm::vec2 offsetTopLeft, offsetBottomRight; // from the pen on the baseline, baked pixels
        glm::vec2 uvTopLeft, uvBottomRight;
        float advance = 0;
    };
    // Glyphs baked at one size. Two sizes share the atlas: small UI text drawn from a large bake
    // shimmers, and a title drawn from a small one is blurred.
    struct Baked {
        float size = 0;
        float ascent = 0;                               // baked pixels
        std::vector<std::pair<char32_t, Glyph>> glyphs; // sorted by codepoint
    };
    const Baked& bakedFor(float pixelHeight) const { return pixelHeight <= 32.0f ? baked_[0] : baked_[1]; }
    static const Glyph* glyph(const Baked& baked, char32_t codepoint);

    Baked baked_[2];
    float lineSpacing_ = 1.2f;
    Texture atlas_;
};

// Decodes one code point from s at i and advances i; malformed bytes read as U+FFFD.
char32_t decodeUtf8(std::string_view s, std::size_t& i);

} // namespace engine
