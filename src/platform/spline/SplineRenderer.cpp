/*
 * Turns a spline into a mesh and hands it to a MeshRenderer on the same object. onCreate settles
 * both references and builds once; after that refresh runs in each late update, gathers its inputs
 * into a Built snapshot and rebuilds only when that differs from the last one. Setters therefore
 * just store their value.
 */
#include "platform/spline/SplineRenderer.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"

namespace engine {

void Codec<SplineShape>::read(SplineShape& out, const nlohmann::json& j, LoadContext&) {
    if (j == "tube")
        out = SplineShape::Tube;
    else if (j == "ribbon")
        out = SplineShape::Ribbon;
    else
        throw LoadError("expected \"tube\" or \"ribbon\", got " + j.dump());
}

nlohmann::json Codec<SplineShape>::write(const SplineShape& v) {
    return v == SplineShape::Tube ? "tube" : "ribbon";
}

GRIP_REGISTER(SplineRenderer) {
    b.field("spline", &SplineRenderer::spline_);
    // Registered through the setter, so a loaded 1.5 is clamped to 1.
    b.property("clipTo", &SplineRenderer::clipTo, &SplineRenderer::setClipTo);
    b.field("width", &SplineRenderer::width_);
    b.field("colour", &SplineRenderer::colour_);
    b.field("shape", &SplineRenderer::shape_);
    b.field("sides", &SplineRenderer::sides_);
    b.field("samplesPerSegment", &SplineRenderer::samplesPerSegment_);
}

void SplineRenderer::setClipTo(float percent) {
    clipTo_ = std::clamp(percent, 0.0f, 1.0f);
}

void SplineRenderer::onCreate() {
    // A spline already set is kept; otherwise the one on this object is taken, if there is one.
    if (!spline_) spline_.reset(getComponent<Spline>());
    MeshRenderer* renderer = getComponent<MeshRenderer>();
    if (!renderer) renderer = &object().addComponent<MeshRenderer>();
    meshRenderer_.reset(renderer);
    refresh();
}

void SplineRenderer::refresh() {
    Spline* s = spline_.get();
    Built now;
    now.spline = s;
    if (s) {
        now.revision = s->revision();
        now.splineMatrix = s->transform().localToWorldMatrix();
    }
    now.ownMatrix = transform().localToWorldMatrix();
    now.clipTo = clipTo_;
    now.width = width_;
    now.colour = colour_;
    now.shape = shape_;
    now.sides = sides_;
    now.samples = samplesPerSegment_;
    // The first call gets past this: a default Built has clipTo -1, which setClipTo's clamp cannot
    // produce.
    if (now == built_) return;
    built_ = now;
    SplineMeshOptions options;
    options.shape = shape_;
    options.width = width_;
    options.sides = sides_;
    options.samplesPerSegment = samplesPerSegment_;
    options.colour = colour_;
    // The path is in world space, so this object's inverse matrix goes along to bring it into
    // local space; no spline means an empty path.
    SplineMeshBuilder::build(s ? s->worldPath() : SplinePath(), 0.0, clipTo_, options,
                             transform().worldToLocalMatrix(), *mesh_);
    if (MeshRenderer* r = meshRenderer_.get())
        if (r->mesh() != mesh_.get()) r->setMesh(mesh_);
}

} // namespace engine
