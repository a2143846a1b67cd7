#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/FontFace.h"
#include "platform/render/Texture.h"

namespace engine {

// The game's lettering: one or more font faces (the first draws every character it has, the next
// ones those the earlier lack, so Japanese comes from a face of its own), text shaped by HarfBuzz
// and glyphs drawn by FreeType into atlas pages as they are first met. Measuring needs no GL, so
// the UI can size its labels in headless runs too.
class Font {
public:
    struct GlyphQuad {
        glm::vec2 topLeft, bottomRight; // screen pixels, y down
        glm::vec2 uvTopLeft, uvBottomRight;
        const Texture* page = nullptr;
    };

    // Null and the reason when the file cannot be read or is no usable font.
    static std::unique_ptr<Font> load(const std::string& path, std::string* error);
    static std::unique_ptr<Font> fromBytes(std::string bytes, std::string* error);
    // Adds a face for the characters the faces before it lack.
    bool addFallback(const std::string& path, std::string* error);
    bool addFallbackBytes(std::string bytes, std::string* error);

    // Makes the game's font: fontFile if given and usable, else the game's own faces
    // (assets/fonts). Returns a warning for each file that could not be used.
    static std::vector<std::string> openGame(const std::string& fontFile);
    // The game's font, made with the game's own faces on first use if openGame was not called;
    // null when no face could be read (text is then not drawn, and the reason was printed).
    static Font* game();

    glm::vec2 measure(std::string_view utf8, float pixelHeight) const;
    // Calls emit for each visible glyph; lines break at '\n'. Glyphs not drawn yet are drawn into
    // the atlas here.
    void layout(std::string_view utf8, glm::vec2 topLeft, float pixelHeight,
                const std::function<void(const GlyphQuad&)>& emit);
    float lineHeight(float pixelHeight) const { return pixelHeight * lineSpacing_; }
    // The faces' characters: whether some face has a glyph for it.
    bool hasGlyph(char32_t codepoint) const;

    // The atlas pages: white pixels whose alpha is the glyph coverage. A page is added when the
    // last one is full.
    std::size_t pageCount() const { return pages_.size(); }
    const Texture& page(std::size_t i) const { return *pages_[i]; }

private:
    Font() = default;
    // One glyph of a shaped line, in ems of the text's size.
    struct Placed {
        std::uint32_t face;
        std::uint32_t glyph;
        float advance, offsetX, offsetY;
    };
    struct Slot {
        int page = -1; // -1: nothing to draw (a space, or a glyph FreeType could not draw)
        glm::ivec2 at{0}, size{0};
        glm::ivec2 bearing{0}; // left and top of the bitmap from the pen, pixels
    };
    struct Shelf {
        int y, height, x;
    };

    // The glyphs of one line (no '\n'), each from the first face that has its character.
    const std::vector<Placed>& shape(std::string_view line) const;
    float emPixels(float pixelHeight) const;
    const Slot& slot(std::uint32_t face, std::uint32_t glyph, int bakeSize);
    bool place(glm::ivec2 size, int& page, glm::ivec2& at);

    std::vector<std::unique_ptr<FontFace>> faces_;
    float lineSpacing_ = 1.2f;
    float emPerHeight_ = 1.0f; // the em of the first face for a pixel height of 1
    float ascentEm_ = 0.8f;
    mutable std::unordered_map<std::string, std::vector<Placed>> shaped_;
    std::unordered_map<std::uint64_t, Slot> slots_;
    std::vector<std::unique_ptr<Texture>> pages_;
    std::vector<Shelf> shelves_; // of the last page
    bool full_ = false;
};

// Decodes one code point from s at i and advances i; malformed bytes read as U+FFFD.
char32_t decodeUtf8(std::string_view s, std::size_t& i);

} // namespace engine
