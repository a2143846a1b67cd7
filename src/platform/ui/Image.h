#pragma once

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/FillGeometry.h"
#include "platform/ui/Graphic.h"

namespace engine {

// A sprite (or a plain colour without one), optionally filled part way: a highlight sweeping in,
// a progress ring. The fill amount always stays within 0..1. A corner radius (canvas units) rounds
// its corners: a panel, a button, or a round pad when it is half the size. With flipX on, the sprite
// is drawn mirrored left to right (one icon serves both hands). A rotation (degrees, counter-clockwise
// as seen) turns the drawing about its rectangle's centre: an arrow pointing any way; what it hits
// stays its rectangle.
class Image : public Graphic {
    GRIP_COMPONENT(Image)
public:
    Image() : Graphic(true) {}

    const std::shared_ptr<Texture>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Texture> sprite) { sprite_ = std::move(sprite); }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    FillMethod fillMethod() const { return fillMethod_; }
    float cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(float radius) {
        cornerRadius_ = std::isfinite(radius) ? std::max(radius, 0.0f) : 0.0f;
    }

    bool flipX() const { return flipX_; }
    float rotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = std::isfinite(degrees) ? degrees : 0.0f; }

    void drawInto(Draw2D& draw, glm::vec2 topLeft, glm::vec2 size, float alpha, float scale,
                  float textScale) const override;
    bool fillsBehindInsets() const override { return true; }

private:
    std::shared_ptr<Texture> sprite_;
    float fillAmount_ = 1.0f;
    FillMethod fillMethod_ = FillMethod::None;
    float cornerRadius_ = 0.0f;
    bool flipX_ = false;
    float rotation_ = 0.0f;
};

} // namespace engine
