#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;

namespace engine {

// One TrueType or OpenType font read from its bytes in memory: FreeType draws its glyphs and
// HarfBuzz shapes text with it. The bytes are checked before either library sees them (the table
// directory lies inside the file and every table matches its checksum), so a truncated or damaged
// file is refused with a reason instead of being read past its end.
class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Null and a reason ("table 'glyf' runs past the end of the file") when the bytes are no usable font.
    static std::unique_ptr<FontFace> fromBytes(std::string bytes, std::string* error);
    // Why the bytes are not a sound font file, or nothing when their table directory and tables hold.
    static std::optional<std::string> checkTables(const std::string& bytes);
    // The checksum a table's record must hold: the sum of its big-endian 32-bit words, the last
    // padded with zeros, a 'head' table's checkSumAdjustment (bytes 8 to 11) left out.
    static std::uint32_t tableChecksum(const std::string& bytes, std::size_t offset, std::size_t length,
                                       bool isHead);

    // The font's glyph for a code point, 0 when it has none.
    unsigned glyphIndex(char32_t codepoint) const;
    int unitsPerEm() const { return unitsPerEm_; }
    int ascender() const { return ascender_; }   // font units above the baseline
    int descender() const { return descender_; } // font units, negative below the baseline
    int lineGap() const { return lineGap_; }

    struct Bitmap {
        int width = 0, height = 0;
        int left = 0, top = 0; // from the pen on the baseline, pixels (top is up)
        std::vector<unsigned char> alpha;
    };
    // Draws one glyph with an em of emPixels; false when FreeType cannot (the glyph then shows as nothing).
    bool render(unsigned glyph, int emPixels, Bitmap& out) const;

    hb_font_t* shaper() const { return shaper_; }

private:
    FontFace() = default;
    std::string bytes_; // FreeType and HarfBuzz read from these for the face's whole life
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* shaper_ = nullptr;
    int unitsPerEm_ = 0, ascender_ = 0, descender_ = 0, lineGap_ = 0;
    mutable int sizeSet_ = 0;
};

} // namespace engine
