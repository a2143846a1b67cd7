#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace engine {

// The root of a screen UI. Everything below it is laid out in canvas units: the reference
// resolution scaled to the screen, blending between matching its width (match 0) and its height
// (match 1). The game is played in landscape, so by default the canvas follows the height, the
// shorter side. With expand on, the match is ignored: the canvas is scaled so the whole reference
// resolution fits and grows on the longer side, so a screen made for 16:9 keeps its width on a 4:3
// tablet (taller) and its height on a 21:9 phone (wider). Canvases draw by sortingOrder, lower
// first; within one, later siblings draw on top.
class Canvas : public Component {
    GRIP_COMPONENT(Canvas)

public:
    LayoutPart layoutPart() const override { return LayoutPart::Canvas; }

    glm::vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(glm::vec2 v);
    float match() const { return match_; }
    void setMatch(float v);
    bool expand() const { return expand_; }
    void setExpand(bool on);
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int v);

    static float scaleFactor(glm::vec2 screen, glm::vec2 reference, float match);
    static float expandFactor(glm::vec2 screen, glm::vec2 reference);
    float scaleFactor(glm::vec2 screen) const {
        return expand_ ? expandFactor(screen, referenceResolution_)
                       : scaleFactor(screen, referenceResolution_, match_);
    }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    glm::vec2 referenceResolution_{1920.0f, 1080.0f};
    float match_ = 1.0f;
    bool expand_ = false;
    int sortingOrder_ = 0;
};

} // namespace engine
