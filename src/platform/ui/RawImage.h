#pragma once

#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace engine {

// Any texture shown as it is, a camera's render texture too (the chapter previews).
class RawImage : public Graphic {
    GRIP_COMPONENT(RawImage)
public:
    RawImage() : Graphic(true) {}

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

    void drawInto(Draw2D& draw, glm::vec2 topLeft, glm::vec2 size, float alpha, float scale,
                  float textScale) const override;

private:
    std::shared_ptr<Texture> texture_;
};

} // namespace engine
