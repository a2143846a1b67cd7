/*
 * Draws a label by looking up its text, breaking it into lines, shrinking them until they fit the
 * rectangle and placing them by the alignment. drawInto() asks fit() for the lines, and fit()
 * calls wrap() at falling sizes, which takes its break points from breaks(). The looked-up text
 * and the last fit are cached in mutable members, so the const drawing path can refresh them when
 * their inputs change.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/render/Draw2D.h"
#include "platform/render/Font.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Strings.h"

namespace engine {

namespace {

// write() returns the first name that matches, so the full names must stay ahead of "left",
// "center" and "right", which serve as shorter spellings for reading.
constexpr std::array<std::pair<const char*, TextAlignment>, 12> alignmentNames{{
    {"upperLeft", TextAlignment::UpperLeft},
    {"upperCenter", TextAlignment::UpperCenter},
    {"upperRight", TextAlignment::UpperRight},
    {"middleLeft", TextAlignment::MiddleLeft},
    {"middleCenter", TextAlignment::MiddleCenter},
    {"middleRight", TextAlignment::MiddleRight},
    {"lowerLeft", TextAlignment::LowerLeft},
    {"lowerCenter", TextAlignment::LowerCenter},
    {"lowerRight", TextAlignment::LowerRight},
    {"left", TextAlignment::MiddleLeft},
    {"center", TextAlignment::MiddleCenter},
    {"right", TextAlignment::MiddleRight},
}};

} // namespace

template <>
struct Codec<TextAlignment> {
    static constexpr const char* name = "text alignment";
    static void read(TextAlignment& out, const nlohmann::json& j, LoadContext&) {
        if (j.is_string())
            for (auto [n, a] : alignmentNames)
                if (j.get<std::string>() == n) {
                    out = a;
                    return;
                }
        // Reached both for a value that is not a string and for a name the list does not have.
        throw LoadError(
            "expected an alignment such as \"upperLeft\", \"middleCenter\" or \"lowerRight\", got " +
            j.dump());
    }
    static nlohmann::json write(const TextAlignment& v) {
        for (auto [n, a] : alignmentNames)
            if (a == v) return n;
        return nullptr;
    }
};

GRIP_REGISTER(Text) {
    b.inherit<Graphic>();
    b.field("text", &Text::text_);
    b.field("fontSize", &Text::fontSize_);
    b.field("alignment", &Text::alignment_);
}

// The reference is to text_ itself or to the cached shown_, so a caller should not hold it across
// a change of text or language.
const std::string& Text::shownText() const {
    const Strings* strings = scene().context().get<Strings>();
    if (strings == nullptr || strings->language().empty()) return text_;
    // Both tests are needed: the generation catches a new table, pad use or button names, while
    // shownFor_ catches setText(), which clears no cache.
    if (shownGeneration_ != strings->generation() || shownFor_ != text_) {
        shown_ = strings->lookup(text_);
        shownFor_ = text_;
        shownGeneration_ = strings->generation();
    }
    return shown_;
}

namespace {

// Kana and the common ideographs fall in the first range, so a line may break beside them without
// a space. Hangul syllables lie outside all three, so Korean text breaks at its spaces.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Marks a Japanese line may not begin with (closing brackets and stops, small kana, the long
// vowel mark) and may not end with (opening brackets).
bool noBreakBefore(char32_t c) {
    static constexpr std::u32string_view marks =
        U"、。，．・：；？！）」』】〉》ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々…";
    return marks.find(c) != std::u32string_view::npos || c == ',' || c == '.' || c == ')' || c == '!' ||
           c == '?' || c == ':' || c == ';';
}

bool noBreakAfter(char32_t c) {
    static constexpr std::u32string_view marks = U"（「『【〈《";
    return marks.find(c) != std::u32string_view::npos || c == '(';
}

// Where a paragraph may break: the byte offsets at which a new line may start, each with whether
// the character before it is a space (dropped at the break).
struct Break {
    std::size_t at;
    bool afterSpace;
};

// Offset 0 is never listed, and a run of spaces gives one break, at the character after it: "ab
// cd" breaks at 4. "日本。" breaks only at byte 3, because the stop may not begin a line.
std::vector<Break> breaks(const std::string& paragraph) {
    std::vector<Break> out;
    char32_t previous = 0;
    for (std::size_t i = 0; i < paragraph.size();) {
        const std::size_t at = i;
        // decodeUtf8() moves i past the character, so at keeps the offset where it began.
        const char32_t c = decodeUtf8(paragraph, i);
        if (at > 0 && previous == ' ' && c != ' ')
            out.push_back({at, true});
        else if (at > 0 && previous != ' ' && c != ' ' && (isCjk(c) || isCjk(previous)) &&
                 !noBreakBefore(c) && !noBreakAfter(previous))
            out.push_back({at, false});
        previous = c;
    }
    return out;
}

// The longest beginning of a word that fits the width, at least one character.
std::size_t fittingPrefix(const Draw2D& draw, const std::string& word, float pixelHeight, float width) {
    std::size_t best = 0;
    for (std::size_t i = 0; i < word.size();) {
        decodeUtf8(word, i);
        // The test on best accepts the first character even if it is too wide, so the cutting loop
        // in wrap() always gets at least one character further.
        if (best > 0 && draw.measureText(word.substr(0, i), pixelHeight).x > width) break;
        best = i;
    }
    return best;
}

std::string trimmedEnd(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace

std::vector<std::string> Text::wrap(const Draw2D& draw, const std::string& text, float pixelHeight,
                                    float width, bool breakWords) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The "<=" lets a text that is empty or ends in a newline produce its last, empty line: "a\n"
    // gives "a" and "".
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string paragraph = text.substr(start, end - start);
        // Pieces between break opportunities, laid on the line while they fit.
        std::vector<Break> at = breaks(paragraph);
        // The end of the paragraph is added as a last break, so the final piece goes through the
        // same loop.
        at.push_back({paragraph.size(), false});
        std::string line;
        std::size_t from = 0;
        for (const Break& b : at) {
            std::string piece = paragraph.substr(from, b.at - from);
            from = b.at;
            const std::string candidate = line + piece;
            // Spaces at the end do not count towards the width, as they are dropped if the line
            // ends here. An empty line takes its piece whatever the width, so without breakWords a
            // word that is too wide stands on a line of its own.
            if (line.empty() || draw.measureText(trimmedEnd(candidate), pixelHeight).x <= width) {
                line = candidate;
            } else {
                lines.push_back(trimmedEnd(line));
                line = piece;
            }
            // A word wider than the line is cut where it must be.
            while (breakWords && draw.measureText(trimmedEnd(line), pixelHeight).x > width) {
                const std::size_t cut = fittingPrefix(draw, line, pixelHeight, width);
                // A single character wider than the line cannot be cut further and stays as the
                // current line.
                if (cut >= line.size()) break;
                lines.push_back(line.substr(0, cut));
                line = line.substr(cut);
            }
        }
        lines.push_back(trimmedEnd(line));
        start = end + 1;
    }
    return lines;
}

Text::Fit Text::fit(const Draw2D& draw, float pixelHeight, glm::vec2 box, float floorHeight) const {
    const std::string& shown = shownText();
    // A given floor is capped at the starting size, so the loop below runs at least once.
    const float floor = floorHeight > 0.0f ? std::min(floorHeight, pixelHeight) : pixelHeight * kFloor;
    // setText() does not reset the fit; a changed text, box, size or floor is noticed here. The
    // initial fitBox_ of -1 matches no box of positive size.
    if (fitFor_ == shown && fitBox_ == glm::vec4(box, pixelHeight, floor)) return fit_;
    const auto fitsBox = [&](const std::vector<std::string>& lines, float size) {
        // Line spacing counts only from two lines up: at size 30 a single line fits a box 30 high,
        // while two lines need 72. The half pixel is slack for rounding.
        if (static_cast<float>(lines.size()) * size * kLineSpacing > box.y + 0.5f && lines.size() > 1)
            return false;
        if (size > box.y + 0.5f) return false;
        for (const std::string& line : lines)
            if (draw.measureText(line, size).x > box.x + 0.5f) return false;
        return true;
    };
    Fit f;
    // Eight steps lead down to the floor: from 32 with a floor of 20.8, each step is 1.4. The
    // minimum of 0.01 keeps the loop moving when the floor equals the starting size.
    const float step = std::max((pixelHeight - floor) / 8.0f, 0.01f);
    for (float size = pixelHeight; size >= floor - 0.01f; size -= step) {
        f.lines = wrap(draw, shown, size, box.x, false);
        f.pixelHeight = size;
        if ((f.fits = fitsBox(f.lines, size))) break;
    }
    // Words are cut only here. At the larger sizes a word that is too wide fails fitsBox(), so the
    // text shrinks first. If it overflows even now, fits stays false and the lines are still
    // returned.
    if (!f.fits) {
        f.pixelHeight = floor;
        f.lines = wrap(draw, shown, floor, box.x, true);
        f.fits = fitsBox(f.lines, floor);
    }
    fit_ = f;
    fitFor_ = shown;
    fitBox_ = glm::vec4(box, pixelHeight, floor);
    return f;
}

void Text::drawInto(Draw2D& draw, glm::vec2 topLeft, glm::vec2 size, float alpha, float scale,
                    float textScale) const {
    Color c = colour();
    c.a *= alpha;
    if (c.a <= 0.0f || shownText().empty()) return;
    const float authored = fontSize_ * scale;
    // The floor comes from the size before textScale: 20 with a textScale of 1.5 starts at 30 but
    // may shrink to 13, not just to 19.5.
    const Fit f = fit(draw, authored * textScale, size, authored * kFloor);
    const float lineHeight = f.pixelHeight * kLineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(f.lines.size());
    // Relies on the order of TextAlignment, three columns to a row: MiddleRight is 5, so column 2
    // and row 1.
    const int column = static_cast<int>(alignment_) % 3, row = static_cast<int>(alignment_) / 3;
    // The row takes 0, half or all of the spare height: a block of 40 in a box of 100 starts at 0,
    // 30 or 60. A block taller than the box has negative spare height, so middle rows overflow
    // both ways and lower ones upwards.
    float y = topLeft.y + (size.y - blockHeight) * 0.5f * static_cast<float>(row);
    for (const std::string& line : f.lines) {
        const float w = draw.measureText(line, f.pixelHeight).x;
        // Each line is placed by its own width, so centred and right-aligned lines of different
        // lengths start at different x.
        const float x = topLeft.x + (size.x - w) * 0.5f * static_cast<float>(column);
        draw.text(line, {x, y}, f.pixelHeight, c);
        y += lineHeight;
    }
}

} // namespace engine
