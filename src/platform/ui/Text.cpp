#include "platform/ui/Text.h"

#include <array>
#include <utility>

#include "platform/render/Draw2D.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Strings.h"

namespace engine {

namespace {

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

const std::string& Text::shownText() const {
    const Strings* strings = scene().context().get<Strings>();
    if (strings == nullptr || strings->language().empty()) return text_;
    if (shownGeneration_ != strings->generation() || shownFor_ != text_) {
        shown_ = strings->lookup(text_);
        shownFor_ = text_;
        shownGeneration_ = strings->generation();
    }
    return shown_;
}

std::vector<std::string> Text::wrap(const Draw2D& draw, float pixelHeight, float width) const {
    const std::string& shown = shownText();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= shown.size()) {
        std::size_t end = shown.find('\n', start);
        if (end == std::string::npos) end = shown.size();
        const std::string paragraph = shown.substr(start, end - start);
        std::string line;
        std::size_t at = 0;
        while (at < paragraph.size()) {
            std::size_t space = paragraph.find(' ', at);
            if (space == std::string::npos) space = paragraph.size();
            const std::string word = paragraph.substr(at, space - at);
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && draw.measureText(candidate, pixelHeight).x > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            at = space + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void Text::drawInto(Draw2D& draw, glm::vec2 topLeft, glm::vec2 size, float alpha, float scale) const {
    Color c = colour();
    c.a *= alpha;
    if (c.a <= 0.0f || shownText().empty()) return;
    const float pixelHeight = fontSize_ * scale;
    const auto lines = wrap(draw, pixelHeight, size.x);
    const float lineHeight = pixelHeight * 1.2f;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int column = static_cast<int>(alignment_) % 3, row = static_cast<int>(alignment_) / 3;
    float y = topLeft.y + (size.y - blockHeight) * 0.5f * static_cast<float>(row);
    for (const std::string& line : lines) {
        const float w = draw.measureText(line, pixelHeight).x;
        const float x = topLeft.x + (size.x - w) * 0.5f * static_cast<float>(column);
        draw.text(line, {x, y}, pixelHeight, c);
        y += lineHeight;
    }
}

} // namespace engine
