#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace engine {

// The root of a screen UI. Everything below it is laid out in canvas units: the reference
// resolution scaled to the screen, blending between matching its width (match 0) and its height
// (match 1). The game is played in landscape, so by default the canvas follows the height, the
// shorter side. Canvases draw by sortingOrder, lower first; within one, later siblings draw on top.
class Canvas : public Component {
    GRIP_COMPONENT(Canvas)
public:
    glm::vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(glm::vec2 v);
    float match() const { return match_; }
    void setMatch(float v);
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int v);

    static float scaleFactor(glm::vec2 screen, glm::vec2 reference, float match);
    float scaleFactor(glm::vec2 screen) const { return scaleFactor(screen, referenceResolution_, match_); }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    glm::vec2 referenceResolution_{1920.0f, 1080.0f};
    float match_ = 1.0f;
    int sortingOrder_ = 0;
};

} // namespace engine
