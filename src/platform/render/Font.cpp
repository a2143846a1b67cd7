#include "platform/render/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "platform/scene/Asset.h"

namespace engine {

char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = extra == 0 ? b0 : (b0 & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return c;
}

std::unique_ptr<Font> Font::load(const std::string& ttfPath, std::string* error) {
    std::ifstream in(ttfPath, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)) == 0) {
        if (error != nullptr) *error = "cannot read font " + ttfPath;
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    const int size = 1024;
    std::vector<unsigned char> alpha(static_cast<std::size_t>(size) * size);
    struct Range {
        int first, count;
    };
    const Range ranges[] = {{32, 95}, {160, 96}, {0x2010, 0x18}, {0x20AC, 1}, {0xFFFD, 1}};
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    font->lineSpacing_ = float(ascent - descent + lineGap) / float(ascent - descent);

    stbtt_pack_context pack;
    stbtt_PackBegin(&pack, alpha.data(), size, size, 0, 1, nullptr);
    const float sizes[2] = {24.0f, 64.0f};
    bool packed = true;
    for (int b = 0; b < 2; ++b) {
        Baked& baked = font->baked_[b];
        baked.size = sizes[b];
        baked.ascent = ascent * stbtt_ScaleForPixelHeight(&info, baked.size);
        // Small text gets horizontal oversampling so it stays sharp at fractional positions.
        stbtt_PackSetOversampling(&pack, b == 0 ? 2 : 1, 1);
        for (const Range& r : ranges) {
            std::vector<stbtt_packedchar> chars(static_cast<std::size_t>(r.count));
            packed =
                stbtt_PackFontRange(&pack, ttf.data(), 0, baked.size, r.first, r.count, chars.data()) != 0 &&
                packed;
            for (int k = 0; k < r.count; ++k) {
                const stbtt_packedchar& p = chars[static_cast<std::size_t>(k)];
                Glyph g;
                g.offsetTopLeft = {p.xoff, p.yoff};
                g.offsetBottomRight = {p.xoff2, p.yoff2};
                g.uvTopLeft = glm::vec2(p.x0, p.y0) / float(size);
                g.uvBottomRight = glm::vec2(p.x1, p.y1) / float(size);
                g.advance = p.xadvance;
                baked.glyphs.emplace_back(static_cast<char32_t>(r.first + k), g);
            }
        }
        std::sort(baked.glyphs.begin(), baked.glyphs.end(),
                  [](const auto& a, const auto& c) { return a.first < c.first; });
    }
    stbtt_PackEnd(&pack);
    if (!packed) {
        if (error != nullptr) *error = "the glyphs of " + ttfPath + " do not fit the font atlas";
        return nullptr;
    }

    font->atlas_.width = size;
    font->atlas_.height = size;
    font->atlas_.rgba.resize(alpha.size() * 4);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        unsigned char* px = font->atlas_.rgba.data() + i * 4;
        px[0] = px[1] = px[2] = 255;
        px[3] = alpha[i];
    }
    return font;
}

const Font* Font::game() {
    static const std::unique_ptr<Font> font = load(assetRoot() + "/fonts/DejaVuSans.ttf", nullptr);
    return font.get();
}

const Font::Glyph* Font::glyph(const Baked& baked, char32_t codepoint) {
    const auto& glyphs = baked.glyphs;
    const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), codepoint,
                                     [](const auto& entry, char32_t c) { return entry.first < c; });
    if (it != glyphs.end() && it->first == codepoint) return &it->second;
    return codepoint == 0xFFFD ? nullptr : glyph(baked, 0xFFFD);
}

glm::vec2 Font::measure(std::string_view utf8, float pixelHeight) const {
    const Baked& baked = bakedFor(pixelHeight);
    const float scale = pixelHeight / baked.size;
    float width = 0, line = 0;
    int lines = 1;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = decodeUtf8(utf8, i);
        if (c == '\n') {
            width = std::max(width, line);
            line = 0;
            ++lines;
            continue;
        }
        if (const Glyph* g = glyph(baked, c)) line += g->advance * scale;
    }
    width = std::max(width, line);
    return {width, pixelHeight + (lines - 1) * lineHeight(pixelHeight)};
}

void Font::layout(std::string_view utf8, glm::vec2 topLeft, float pixelHeight,
                  const std::function<void(const GlyphQuad&)>& emit) const {
    const Baked& baked = bakedFor(pixelHeight);
    const float scale = pixelHeight / baked.size;
    glm::vec2 pen(topLeft.x, topLeft.y + baked.ascent * scale);
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = decodeUtf8(utf8, i);
        if (c == '\n') {
            pen = {topLeft.x, pen.y + lineHeight(pixelHeight)};
            continue;
        }
        const Glyph* g = glyph(baked, c);
        if (g == nullptr) continue;
        if (g->offsetBottomRight.x > g->offsetTopLeft.x) {
            emit({pen + g->offsetTopLeft * scale, pen + g->offsetBottomRight * scale, g->uvTopLeft,
                  g->uvBottomRight});
        }
        pen.x += g->advance * scale;
    }
}

} // namespace engine
