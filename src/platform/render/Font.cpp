/*
 * Turns UTF-8 text into positioned, textured glyph quads. Text is cut at newlines, HarfBuzz shapes
 * each line into glyphs with advances in em units, and these are scaled to the asked size, so one
 * cached shaping serves every size. Glyph bitmaps are drawn on first use into atlas pages and
 * found again through slots_. A character goes to the first face that has it; the face at index 0
 * also sets the line metrics. The shared game font is opened on first request.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <hb.h>

#include "platform/core/AssetFiles.h"
#include "platform/core/JsonText.h"
#include "platform/scene/Asset.h"

namespace engine {

namespace {

constexpr int kPageSize = 1024;
// A page holds 1024 * 1024 * 4 bytes, 4 MiB, so a full atlas takes 32 MiB.
constexpr int kMaxPages = 8;
constexpr std::size_t kMaxShapedLines = 4096;

// The game's own faces, in the order they are asked for a character.
const char* const kGameFaces[] = {"fonts/DejaVuSans.ttf", "fonts/VLGothic-Japanese.ttf"};

std::unique_ptr<Font>& gameFont() {
    static std::unique_ptr<Font> font;
    return font;
}

// Kept apart from the pointer because a failed opening leaves the font null, and game() must not
// read the files again at each call.
bool& gameOpened() {
    static bool opened = false;
    return opened;
}

} // namespace

// Needs i < s.size(). Advances i past one character, or past a single byte when the sequence is
// malformed or cut short, so decoding picks up again at the next byte and the loop in shape()
// always moves on.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes.
    // C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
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

std::unique_ptr<Font> Font::fromBytes(std::string bytes, std::string* error) {
    std::unique_ptr<FontFace> face = FontFace::fromBytes(std::move(bytes), error);
    if (!face) return nullptr;
    std::unique_ptr<Font> font(new Font());
    // Sizes are given as ascender-to-descender height, not em. With 1000 units per em, ascender
    // 900 and descender -300, the height is 1200, so a pixelHeight of 24 means an em of 20 pixels
    // and a baseline 18 below the top.
    const float height = static_cast<float>(face->ascender() - face->descender());
    font->lineSpacing_ = (height + static_cast<float>(std::max(face->lineGap(), 0))) / height;
    font->emPerHeight_ = static_cast<float>(face->unitsPerEm()) / height;
    font->ascentEm_ = static_cast<float>(face->ascender()) / static_cast<float>(face->unitsPerEm());
    font->faces_.push_back(std::move(face));
    return font;
}

std::unique_ptr<Font> Font::load(const std::string& path, std::string* error) {
    std::string bytes;
    if (auto why = JsonText::readFile(path, bytes)) {
        if (error != nullptr) *error = *why;
        return nullptr;
    }
    return fromBytes(std::move(bytes), error);
}

bool Font::addFallback(const std::string& path, std::string* error) {
    std::string bytes;
    if (auto why = JsonText::readFile(path, bytes)) {
        if (error != nullptr) *error = *why;
        return false;
    }
    return addFallbackBytes(std::move(bytes), error);
}

bool Font::addFallbackBytes(std::string bytes, std::string* error) {
    std::unique_ptr<FontFace> face = FontFace::fromBytes(std::move(bytes), error);
    if (!face) return false;
    faces_.push_back(std::move(face));
    // Cached lines may hold the missing-glyph box for characters the new face can draw. The slots
    // stay valid, as appending a face leaves the earlier indices unchanged.
    shaped_.clear();
    return true;
}

std::vector<std::string> Font::openGame(const std::string& fontFile) {
    std::vector<std::string> warnings;
    std::unique_ptr<Font> font;
    std::string why;
    if (!fontFile.empty()) {
        font = load(fontFile, &why);
        if (!font)
            warnings.push_back("cannot use the font " + fontFile + ": " + why +
                               "; the text is drawn in the game's own font");
    }
    for (const char* file : kGameFaces) {
        const std::string path = AssetFiles::shown(file);
        std::string bytes;
        if (auto unread = AssetFiles::read(file, bytes)) {
            warnings.push_back("cannot use the font " + path + ": " + *unread);
        } else if (!font) {
            // The first face that opens becomes the main one and later ones its fallbacks; after a
            // usable fontFile, both game faces are fallbacks.
            font = fromBytes(std::move(bytes), &why);
            if (!font) warnings.push_back("cannot use the font " + path + ": " + why);
        } else if (!font->addFallbackBytes(std::move(bytes), &why)) {
            warnings.push_back("cannot use the font " + path + ": " + why);
        }
    }
    if (!font) warnings.push_back("cannot draw text: no font could be read");
    // Destroys any font opened before, so pointers from an earlier game() call dangle after this.
    gameFont() = std::move(font);
    gameOpened() = true;
    return warnings;
}

// Null when no face could be opened. Warnings are printed only for this implicit opening; a direct
// caller of openGame() gets them returned.
Font* Font::game() {
    if (!gameOpened())
        for (const std::string& warning : openGame(""))
            std::fprintf(stderr, "gripline: warning: %s\n", warning.c_str());
    return gameFont().get();
}

bool Font::hasGlyph(char32_t codepoint) const {
    // Glyph index 0 is the font's missing-glyph entry, so it counts as absent.
    for (const auto& face : faces_)
        if (face->glyphIndex(codepoint) != 0) return true;
    return false;
}

float Font::emPixels(float pixelHeight) const {
    return pixelHeight * emPerHeight_;
}

// The returned list belongs to the cache: a later call that finds the cache full, or an added
// fallback, destroys it.
const std::vector<Font::Placed>& Font::shape(std::string_view line) const {
    std::string key(line);
    if (auto it = shaped_.find(key); it != shaped_.end()) return it->second;
    if (shaped_.size() >= kMaxShapedLines) shaped_.clear();
    std::vector<Placed> placed;
    // Runs of characters drawn by the same face; a space stays with the run it is in where that face
    // draws one (the Japanese face carries no space of its own: "柱 1/3" would show a box).
    struct Run {
        std::uint32_t face;
        std::size_t start, length;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t start = i;
        const char32_t c = decodeUtf8(line, i);
        // A character that no face has stays with face 0, whose missing-glyph box is then drawn.
        std::uint32_t face = 0;
        if (c == ' ' && !runs.empty() && faces_[runs.back().face]->glyphIndex(c) != 0) {
            face = runs.back().face;
        } else {
            for (std::uint32_t f = 0; f < faces_.size(); ++f)
                if (faces_[f]->glyphIndex(c) != 0) {
                    face = f;
                    break;
                }
        }
        // Lengths are in bytes: "柱 1/3" becomes a run of 3 bytes in the Japanese face and one of 4
        // in the main face.
        if (!runs.empty() && runs.back().face == face)
            runs.back().length += i - start;
        else
            runs.push_back({face, start, i - start});
    }
    hb_buffer_t* buffer = hb_buffer_create();
    for (const Run& run : runs) {
        const FontFace& face = *faces_[run.face];
        hb_buffer_reset(buffer);
        // The whole line is passed with the run as a window in it, so HarfBuzz sees the
        // neighbouring characters as context.
        hb_buffer_add_utf8(buffer, line.data(), static_cast<int>(line.size()),
                           static_cast<unsigned>(run.start), static_cast<int>(run.length));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(face.shaper(), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        const float em = static_cast<float>(face.unitsPerEm());
        // After hb_shape the codepoint field holds a glyph index, not a character.
        for (unsigned g = 0; g < count; ++g)
            placed.push_back({run.face, infos[g].codepoint, float(positions[g].x_advance) / em,
                              float(positions[g].x_offset) / em, float(positions[g].y_offset) / em});
    }
    hb_buffer_destroy(buffer);
    return shaped_.emplace(std::move(key), std::move(placed)).first->second;
}

glm::vec2 Font::measure(std::string_view utf8, float pixelHeight) const {
    const float em = emPixels(pixelHeight);
    float width = 0;
    int lines = 0;
    // With <=, empty text still counts as one line, and "a\n" as two.
    for (std::size_t start = 0; start <= utf8.size(); ++lines) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        float line = 0;
        for (const Placed& p : shape(utf8.substr(start, end - start)))
            line += p.advance * em;
        width = std::max(width, line);
        start = end + 1;
    }
    return {width, pixelHeight + float(lines - 1) * lineHeight(pixelHeight)};
}

void Font::layout(std::string_view utf8, glm::vec2 topLeft, float pixelHeight,
                  const std::function<void(const GlyphQuad&)>& emit) {
    const float em = emPixels(pixelHeight);
    // Glyphs are drawn at whole pixel sizes; the largest are scaled up from the largest drawn.
    const int bake = std::clamp(static_cast<int>(std::lround(em)), 4, 160);
    const float scale = em / static_cast<float>(bake);
    // The pen runs along the baseline, not the top of the line.
    glm::vec2 pen(topLeft.x, topLeft.y + ascentEm_ * em);
    for (std::size_t start = 0; start <= utf8.size();) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        // A copy: drawing new glyphs does not shape, but the list must outlive any later shaping.
        const std::vector<Placed> line = shape(utf8.substr(start, end - start));
        pen.x = topLeft.x;
        for (const Placed& p : line) {
            const Slot& s = slot(p.face, p.glyph, bake);
            // Blank glyphs such as spaces have no page, but their advance below still moves the
            // pen.
            if (s.page >= 0) {
                // Font offsets and bearings point up while screen y points down, hence the minus
                // signs. Only the quad's corner is rounded to a whole pixel; the pen keeps its
                // fraction, so rounding errors do not add up along the line.
                const glm::vec2 origin = pen + glm::vec2(p.offsetX, -p.offsetY) * em;
                const glm::vec2 tl =
                    glm::floor(origin + glm::vec2(s.bearing.x, -s.bearing.y) * scale + glm::vec2(0.5f));
                const glm::vec2 uv0 = glm::vec2(s.at) / float(kPageSize);
                const glm::vec2 uv1 = glm::vec2(s.at + s.size) / float(kPageSize);
                emit({tl, tl + glm::vec2(s.size) * scale, uv0, uv1,
                      pages_[static_cast<std::size_t>(s.page)].get()});
            }
            pen.x += p.advance * em;
        }
        pen.y += lineHeight(pixelHeight);
        start = end + 1;
    }
}

const Font::Slot& Font::slot(std::uint32_t face, std::uint32_t glyph, int bakeSize) {
    // Face in the top 8 bits, bake size from bit 32, glyph in the low 32: face 1, size 20, glyph
    // 36 gives 0x0100001400000024.
    const std::uint64_t key = (std::uint64_t(face) << 56) | (std::uint64_t(bakeSize) << 32) | glyph;
    if (auto it = slots_.find(key); it != slots_.end()) return it->second;
    Slot s;
    FontFace::Bitmap bitmap;
    // The extra pixel in width and height leaves a transparent gap, so filtering at a glyph's edge
    // does not pick up its neighbour.
    if (faces_[face]->render(glyph, bakeSize, bitmap) && bitmap.width > 0 && bitmap.height > 0 &&
        place({bitmap.width + 1, bitmap.height + 1}, s.page, s.at)) {
        s.size = {bitmap.width, bitmap.height};
        s.bearing = {bitmap.left, bitmap.top};
        Texture& page = *pages_[static_cast<std::size_t>(s.page)];
        // Only alpha is written; the page's colour stays white, so the vertex colour alone tints
        // the text. A glyph at (10, 2) starts at byte (2 * 1024 + 10) * 4 + 3 = 8235.
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x)
                page.rgba[(static_cast<std::size_t>(s.at.y + y) * kPageSize + s.at.x + x) * 4 + 3] =
                    bitmap.alpha[static_cast<std::size_t>(y) * bitmap.width + x];
        page.dirty = true;
    } else {
        // Failures and blank glyphs are cached too, so they are not rendered again for each draw.
        s.page = -1;
    }
    return slots_.emplace(key, s).first->second;
}

// Shelves of rows on the last page: a glyph goes on the first shelf of about its height with room
// left, else on a new shelf below the others, else on a new page.
bool Font::place(glm::ivec2 size, int& page, glm::ivec2& at) {
    // A glyph larger than a page is refused without marking the atlas full, so smaller ones still
    // get in.
    if (full_ || size.x > kPageSize || size.y > kPageSize) return false;
    // The second attempt runs on the page just added, where an empty page always has room for the
    // first shelf.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!pages_.empty()) {
            // A 40-pixel shelf takes heights 31 to 40, since 5 * 31 = 155 reaches 40 * 4 - 8 =
            // 152. The 8 loosens the limit for low shelves: one of 10 takes 7 to 10.
            for (Shelf& shelf : shelves_)
                if (size.y <= shelf.height && size.y * 5 >= shelf.height * 4 - 8 &&
                    shelf.x + size.x <= kPageSize) {
                    at = {shelf.x, shelf.y};
                    shelf.x += size.x;
                    page = static_cast<int>(pages_.size()) - 1;
                    return true;
                }
            const int bottom = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
            if (bottom + size.y <= kPageSize) {
                shelves_.push_back({bottom, size.y, size.x});
                at = {0, bottom};
                page = static_cast<int>(pages_.size()) - 1;
                return true;
            }
        }
        if (pages_.size() >= static_cast<std::size_t>(kMaxPages)) break;
        auto next = std::make_unique<Texture>();
        next->width = next->height = kPageSize;
        next->rgba.assign(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 255);
        for (std::size_t i = 3; i < next->rgba.size(); i += 4)
            next->rgba[i] = 0;
        pages_.push_back(std::move(next));
        // Shelves describe the last page only; space left on earlier pages is not used again.
        shelves_.clear();
    }
    // Makes later calls return at once, so the warning prints once per font; glyphs already placed
    // keep drawing.
    full_ = true;
    std::fprintf(stderr, "gripline: warning: the font's atlas is full; new glyphs are not drawn\n");
    return false;
}

} // namespace engine
