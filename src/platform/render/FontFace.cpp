/*
 * Opens a scalable font from bytes held in memory and draws its glyphs as 8-bit coverage bitmaps.
 * The bytes pass through the table check first, then FreeType opens them and must load one sample
 * glyph, and last HarfBuzz gets a font over the same bytes. Both libraries point into the string
 * the object owns, so that string must neither change nor move while they live. Rendering reuses
 * one FreeType face and remembers its pixel size, so even the const draw call changes shared
 * state.
 */
#include "platform/render/FontFace.h"

#include <cstdint>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

namespace engine {

namespace {

constexpr std::size_t kMaxFontBytes = 32u << 20;

// The caller makes sure that at + 3 lies inside b. Going through unsigned char keeps bytes above
// 0x7F from being sign-extended into the higher bits.
std::uint32_t be32(const std::string& b, std::size_t at) {
    const auto u = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + k]));
    };
    return (u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3);
}

std::uint16_t be16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>((static_cast<unsigned char>(b[at]) << 8) |
                                      static_cast<unsigned char>(b[at + 1]));
}

// Writes a tag for an error message, with a question mark for each byte outside printable ASCII,
// since a damaged directory can hold any bytes as a name.
std::string tagName(std::uint32_t tag) {
    std::string s = "'";
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((tag >> shift) & 0xFF);
        s += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return s + "'";
}

constexpr std::uint32_t tag(const char (&t)[5]) {
    return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
           (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint32_t(std::uint8_t(t[3]));
}

std::string freetypeError(FT_Error e) {
    const char* text = FT_Error_String(e);
    return text != nullptr ? std::string(text) : "FreeType error " + std::to_string(e);
}

} // namespace

// Sums modulo 2^32, so overflow simply wraps. offset + length must already be known to lie inside
// b. A length of 6 gives two words: bytes 0 to 3, then bytes 4 and 5 followed by two zeros.
std::uint32_t FontFace::tableChecksum(const std::string& b, std::size_t offset, std::size_t length,
                                      bool isHead) {
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at < length; at += 4) {
        if (isHead && at == 8) continue;
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) | (at + k < length ? static_cast<unsigned char>(b[offset + at + k]) : 0u);
        sum += word;
    }
    return sum;
}

// The checks run in the order that makes the next read possible: the size before the header, the
// header before the directory, and each table's bounds before its checksum.
std::optional<std::string> FontFace::checkTables(const std::string& b) {
    if (b.empty()) return "the file is empty";
    if (b.size() > kMaxFontBytes) return "the file is larger than 32 MB";
    if (b.size() < 12) return "the file is too short to be a font";
    std::size_t directory = 0;
    const std::uint32_t version = be32(b, 0);
    if (version == tag("ttcf")) {
        if (b.size() < 16 || be32(b, 8) == 0) return "the font collection holds no fonts";
        // In a collection the first font's offset stands at byte 12, and that font's directory may
        // start anywhere. The limit of size - 12 leaves room for its 12-byte header, which is read
        // next.
        directory = be32(b, 12);
        if (directory > b.size() - 12)
            return "the font collection's first font lies past the end of the file";
    } else if (version != 0x00010000u && version != tag("OTTO") && version != tag("true")) {
        return "it is not a TrueType or OpenType font";
    }
    const std::size_t tables = be16(b, directory + 4);
    if (tables == 0) return "the font has no tables";
    // The header takes 12 bytes and each record 16, so 10 tables at directory 0 need 172 bytes.
    if (directory + 12 + tables * 16 > b.size()) return "the file ends inside its table directory";
    bool has[4] = {};
    const std::uint32_t required[4] = {tag("cmap"), tag("head"), tag("hhea"), tag("maxp")};
    for (std::size_t t = 0; t < tables; ++t) {
        const std::size_t record = directory + 12 + t * 16;
        const std::uint32_t name = be32(b, record);
        // Held in 64 bits so that the sum of two 32-bit values cannot wrap round and pass the
        // bounds test.
        const std::uint64_t offset = be32(b, record + 8), length = be32(b, record + 12);
        if (offset + length > b.size())
            return "table " + tagName(name) +
                   " runs past the end of the file (the file is truncated or damaged)";
        if (tableChecksum(b, offset, length, name == tag("head")) != be32(b, record + 4))
            return "table " + tagName(name) + " fails its checksum (the file is damaged)";
        for (int r = 0; r < 4; ++r)
            if (name == required[r]) has[r] = true;
    }
    for (int r = 0; r < 4; ++r)
        if (!has[r]) return "the font has no " + tagName(required[r]) + " table";
    return std::nullopt;
}

// A failure at any step returns null, and the half-built object's destructor releases what was
// opened so far. error may be null when the caller wants no reason.
std::unique_ptr<FontFace> FontFace::fromBytes(std::string bytes, std::string* error) {
    const auto fail = [&](std::string why) {
        if (error != nullptr) *error = std::move(why);
        return nullptr;
    };
    if (auto why = checkTables(bytes)) return fail(*why);
    std::unique_ptr<FontFace> f(new FontFace());
    // The string moves to its final place before either library takes a pointer to it; FreeType
    // and HarfBuzz do not copy the bytes.
    f->bytes_ = std::move(bytes);
    if (FT_Error e = FT_Init_FreeType(&f->library_))
        return fail("FreeType cannot start: " + freetypeError(e));
    if (FT_Error e = FT_New_Memory_Face(f->library_, reinterpret_cast<const FT_Byte*>(f->bytes_.data()),
                                        static_cast<FT_Long>(f->bytes_.size()), 0, &f->face_)) {
        // Keeps the destructor from closing a face that never opened.
        f->face_ = nullptr;
        return fail("FreeType cannot read it: " + freetypeError(e));
    }
    FT_Face face = f->face_;
    if (!FT_IS_SCALABLE(face)) return fail("it has no outlines, only bitmaps");
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) return fail("it has no Unicode character map");
    if (face->num_glyphs <= 0) return fail("it has no glyphs");
    if (face->units_per_EM < 16 || face->units_per_EM > 16384)
        return fail("its em of " + std::to_string(face->units_per_EM) + " units is out of range");
    if (face->ascender <= face->descender) return fail("its ascender is not above its descender");
    f->unitsPerEm_ = face->units_per_EM;
    f->ascender_ = face->ascender;
    f->descender_ = face->descender;
    // What the line height holds beyond the glyph extent: height 1150, ascender 800 and descender
    // -200 leave a gap of 150.
    f->lineGap_ = face->height - (face->ascender - face->descender);
    // A glyph it cannot draw now, it would fail to draw in the middle of a frame.
    FT_ULong probe = FT_Get_Char_Index(face, 'A') != 0 ? 'A' : 0;
    // A font without an 'A', such as one of symbols, is tried with the first character of its map
    // instead.
    if (probe == 0) {
        FT_UInt unused = 0;
        probe = FT_Get_First_Char(face, &unused);
    }
    if (FT_Error e = FT_Set_Pixel_Sizes(face, 0, 24))
        return fail("FreeType cannot size it: " + freetypeError(e));
    if (FT_Error e = FT_Load_Glyph(face, FT_Get_Char_Index(face, probe), FT_LOAD_DEFAULT))
        return fail("its glyphs cannot be read: " + freetypeError(e));
    // Matches the size set for the probe, so a first render at 24 pixels need not set it again.
    f->sizeSet_ = 24;

    // The read-only blob borrows bytes_ without a release callback. Each destroy call below drops
    // just this function's reference; the face keeps the blob and the font keeps the face.
    hb_blob_t* blob = hb_blob_create(f->bytes_.data(), static_cast<unsigned>(f->bytes_.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* shaped = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    f->shaper_ = hb_font_create(shaped);
    hb_face_destroy(shaped);
    // With the scale equal to the em, HarfBuzz gives advances and offsets in font units.
    hb_font_set_scale(f->shaper_, f->unitsPerEm_, f->unitsPerEm_);
    return f;
}

// The face goes before the library that made it, and bytes_ outlives both because members are
// destroyed after this body.
FontFace::~FontFace() {
    if (shaper_ != nullptr) hb_font_destroy(shaper_);
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
}

unsigned FontFace::glyphIndex(char32_t codepoint) const {
    return FT_Get_Char_Index(face_, codepoint);
}

// Leaves out untouched when it returns false. The glyph slot belongs to the face and the next load
// overwrites it, so the pixels are copied out.
bool FontFace::render(unsigned glyph, int emPixels, Bitmap& out) const {
    if (sizeSet_ != emPixels) {
        if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(emPixels)) != 0) return false;
        sizeSet_ = emPixels;
    }
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_TARGET_LIGHT) != 0) return false;
    FT_GlyphSlot slot = face_->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    // A hostile font can give a glyph any box; nothing real is wider or taller than a few ems.
    const unsigned limit = static_cast<unsigned>(emPixels) * 4 + 8;
    // At an em of 24 the limit is 104 pixels a side. The copy below also relies on one byte per
    // pixel and on rows stored from the top down.
    if (bm.width > limit || bm.rows > limit || bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.pitch < 0)
        return false;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.alpha.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        // Rows are pitch bytes apart, which can be more than the width, so they are copied one by
        // one into a tightly packed array.
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        if (out.width > 0)
            std::memcpy(out.alpha.data() + static_cast<std::size_t>(y) * out.width, row, out.width);
    }
    return true;
}

} // namespace engine
