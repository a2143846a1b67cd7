/*
 * Loads an image's settings and turns them into triangles tinted with its colour. The codec and
 * the setters vet values as they come in, so drawInto can use them unchecked: it has FillGeometry
 * build the shape in screen pixels, turns the vertices if there is a rotation, and submits them
 * with the sprite.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Draw2D.h"

namespace engine {

template <>
struct Codec<FillMethod> {
    static constexpr const char* name = "fill method";
    static void read(FillMethod& out, const nlohmann::json& j, LoadContext&) {
        const std::string s = j.is_string() ? j.get<std::string>() : std::string();
        if (s == "none")
            out = FillMethod::None;
        else if (s == "horizontal")
            out = FillMethod::Horizontal;
        else if (s == "radial")
            out = FillMethod::Radial;
        else
            throw LoadError("expected \"none\", \"horizontal\" or \"radial\", got " + j.dump());
    }
    static nlohmann::json write(const FillMethod& v) {
        return v == FillMethod::Horizontal ? "horizontal" : v == FillMethod::Radial ? "radial" : "none";
    }
};

GRIP_REGISTER(Image) {
    b.inherit<Graphic>();
    b.field("sprite", &Image::sprite_);
    // Bound through its setter, so a loaded amount is clamped like one set from code; the plain
    // fields are written directly.
    b.property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
    b.field("fillMethod", &Image::fillMethod_);
    b.property("cornerRadius", &Image::cornerRadius, &Image::setCornerRadius);
    b.field("flipX", &Image::flipX_);
    b.property("rotation", &Image::rotation, &Image::setRotation);
}

void Image::setFillAmount(float amount) {
    // NaN is caught first because std::clamp would pass it through.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::drawInto(Draw2D& draw, glm::vec2 topLeft, glm::vec2 size, float alpha, float scale, float) const {
    Color c = colour();
    c.a *= alpha;
    if (c.a <= 0.0f) return;
    // Mirrored, the texture runs from its right edge on the left to its left edge on the right; the
    // shape and its fill stay where they are.
    const glm::vec2 uvTopLeft = flipX_ ? glm::vec2(1, 0) : glm::vec2(0, 0);
    const glm::vec2 uvBottomRight = flipX_ ? glm::vec2(0, 1) : glm::vec2(1, 1);
    // The radius is scaled from canvas units to pixels: 12 at scale 2 rounds by 24.
    auto vertices = FillGeometry::buildRounded(topLeft, size, cornerRadius_ * scale, fillMethod_, fillAmount_,
                                               c, uvTopLeft, uvBottomRight);
    if (rotation_ != 0.0f) {
        // The screen's y runs down, so a turn that looks counter-clockwise goes the other way here.
        const float a = glm::radians(rotation_);
        const float cs = std::cos(a), sn = std::sin(a);
        const glm::vec2 centre = topLeft + size * 0.5f;
        for (Vertex2D& v : vertices) {
            const glm::vec2 d = v.pos - centre;
            // At 90 degrees cs is 0 and sn is 1, so a point 10 pixels right of the centre, (10,
            // 0), lands at (0, -10), above it.
            v.pos = centre + glm::vec2(d.x * cs + d.y * sn, -d.x * sn + d.y * cs);
        }
    }
    // A fill amount of 0 with a fill method set builds no triangles.
    if (!vertices.empty()) draw.triangles(vertices.data(), vertices.size(), sprite_.get());
}

} // namespace engine
