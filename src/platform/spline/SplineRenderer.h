#pragma once

#include <memory>

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineMeshBuilder.h"

namespace engine {

class MeshRenderer;

template <>
struct Codec<SplineShape> {
    static constexpr const char* name = "spline shape";
    static void read(SplineShape& out, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::json write(const SplineShape& v);
};

// Draws a spline as a tube or a ribbon from its start up to clipTo (0..1), through the mesh
// renderer on the same object (one is added when missing). The mesh is rebuilt in the after-update
// step when the points, the placement of either object, the clip or the look changed, so a rope
// animated by a tween or by code in the frame shows that frame's state. Headless runs build the same
// mesh; only drawing needs a window.
class SplineRenderer : public Component {
    GRIP_COMPONENT(SplineRenderer)

    float clipTo() const { return clipTo_; }
    void setClipTo(float percent);
    float width() const { return width_; }
    void setWidth(float width) { width_ = width; }
    Color colour() const { return colour_; }
    void setColour(Color colour) { colour_ = colour; }
    Spline* spline() const { return spline_.get(); }
    void setSpline(Spline* spline) { spline_.reset(spline); }

    const Mesh& mesh() const { return *mesh_; }
    // Rebuilds now if anything changed; the after-update step calls it.
    void refresh();

protected:
    void onCreate() override;
    void onLateUpdate() override { refresh(); }

private:
    struct Built {
        unsigned revision = ~0u;
        glm::mat4 splineMatrix{0.0f};
        glm::mat4 ownMatrix{0.0f};
        float clipTo = -1.0f;
        float width = 0.0f;
        Color colour{0.0f};
        SplineShape shape = SplineShape::Tube;
        int sides = 0;
        int samples = 0;
        const Spline* spline = nullptr;
        bool operator==(const Built&) const = default;
    };

    Ref<Spline> spline_;
    float clipTo_ = 1.0f;
    float width_ = 0.1f;
    Color colour_{1.0f};
    SplineShape shape_ = SplineShape::Tube;
    int sides_ = 6;
    int samplesPerSegment_ = 10;

    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    Ref<MeshRenderer> meshRenderer_;
    Built built_;
};

} // namespace engine
