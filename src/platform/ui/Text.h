#pragma once

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text label in the game's font, wrapped at word breaks to its rectangle's width. What it shows is
// its text looked up in the strings table of the language in effect (Strings, in the Context): the
// text itself stays as the scene and the game set it. Labels do not catch pointers unless
// raycastTarget is set: a caption overhanging a button must not swallow its taps.
class Text : public Graphic {
    GRIP_COMPONENT(Text)
public:
    Text() : Graphic(false) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment a) { alignment_ = a; }

    // The text as the screen shows it, in the language in effect.
    const std::string& shownText() const;

    // The lines as drawn at the given pixel height in a box of the given width.
    std::vector<std::string> wrap(const Draw2D& draw, float pixelHeight, float width) const;
    void drawInto(Draw2D& draw, glm::vec2 topLeft, glm::vec2 size, float alpha, float scale) const override;

private:
    std::string text_;
    // The looked-up text, for text_ as it was at the strings table's generation.
    mutable std::string shown_, shownFor_;
    mutable unsigned shownGeneration_ = 0;
    float fontSize_ = 32.0f;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
};

} // namespace engine
