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

// A text label in the game's font, fitted to its rectangle: at its size if its lines fit, else
// shrunk step by step to a floor of kFloor of its size, its lines broken where the language lets a
// line break (at spaces; between Japanese characters, but not before a closing mark or after an
// opening one), and at the floor broken anywhere a word is wider than the rectangle. What it shows is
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
    TextAlignment alignment() const { return alignment_; }

    // The text as the screen shows it, in the language in effect.
    const std::string& shownText() const;

    static constexpr float kFloor = 0.65f;
    static constexpr float kLineSpacing = 1.2f;

    struct Fit {
        std::vector<std::string> lines;
        float pixelHeight = 0;
        bool fits = false; // false: even at the floor the lines overflow the box
    };
    // The lines as drawn, and their size, for a size asked for in a box of the given size, shrunk
    // if need be to no less than floorHeight (kFloor of the size when not given).
    Fit fit(const Draw2D& draw, float pixelHeight, glm::vec2 box, float floorHeight = 0.0f) const;
    // The shown text's lines at one size, broken to a width where its language allows.
    std::vector<std::string> wrap(const Draw2D& draw, float pixelHeight, float width) const {
        return wrap(draw, shownText(), pixelHeight, width, false);
    }
    // The text's lines at one size, broken to a width; breakWords also breaks inside a word
    // that is wider than the width.
    static std::vector<std::string> wrap(const Draw2D& draw, const std::string& text, float pixelHeight,
                                         float width, bool breakWords);
    void drawInto(Draw2D& draw, glm::vec2 topLeft, glm::vec2 size, float alpha, float scale,
                  float textScale) const override;

private:
    std::string text_;
    // The looked-up text, for text_ as it was at the strings table's generation.
    mutable std::string shown_, shownFor_;
    mutable unsigned shownGeneration_ = 0;
    // The last fit, for the text, size and box it was made for.
    mutable Fit fit_;
    mutable std::string fitFor_;
    mutable glm::vec4 fitBox_{-1.0f};
    float fontSize_ = 32.0f;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
};

} // namespace engine
