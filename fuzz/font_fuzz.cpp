// Any bytes as a font file: the loader refuses them with a reason or gives a font that measures
// and lays out Latin, Cyrillic and Japanese text at a small and a large size. The same bytes go
// in a second time with each table's checksum made right, so that what the loader's checks would
// refuse at once also reaches FreeType and HarfBuzz.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/render/Font.h"

namespace {

std::uint32_t be32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k)
        v = (v << 8) | static_cast<unsigned char>(b[at + k]);
    return v;
}

// Writes each table record's checksum as its table's sum; records or tables out of the file stay.
std::string withChecksumsMended(std::string b) {
    if (b.size() < 12) return b;
    const std::size_t tables = (static_cast<unsigned char>(b[4]) << 8) | static_cast<unsigned char>(b[5]);
    for (std::size_t t = 0; t < tables && 12 + t * 16 + 16 <= b.size(); ++t) {
        const std::size_t record = 12 + t * 16;
        const std::uint64_t offset = be32(b, record + 8), length = be32(b, record + 12);
        if (offset + length > b.size()) continue;
        const std::uint32_t sum =
            engine::FontFace::tableChecksum(b, offset, length, be32(b, record) == 0x68656164u);
        for (std::size_t k = 0; k < 4; ++k)
            b[record + 4 + k] = static_cast<char>((sum >> (24 - 8 * k)) & 0xFF);
    }
    return b;
}

void tryFont(std::string bytes) {
    std::string error;
    std::unique_ptr<engine::Font> font = engine::Font::fromBytes(std::move(bytes), &error);
    if (!font) {
        if (error.empty()) __builtin_trap(); // a refusal always says why
        return;
    }
    for (float size : {14.0f, 90.0f}) {
        const char* text = "Grip the handle\nЖми на кнопку 取っ手をつかむ。\xff\xfe";
        if (!(font->measure(text, size).x >= 0.0f)) __builtin_trap();
        font->layout(text, {0, 0}, size, [](const engine::Font::GlyphQuad& q) {
            if (q.page == nullptr || q.uvBottomRight.x > 1.0f || q.uvBottomRight.y > 1.0f) __builtin_trap();
        });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    tryFont(bytes);
    tryFont(withChecksumsMended(std::move(bytes)));
    return 0;
}
