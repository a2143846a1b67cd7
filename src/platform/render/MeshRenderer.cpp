/*
 * Resolves which mesh and which material an object is drawn with. A mesh is named in data or set
 * from code, and is kept together with its name. The material is the shared one until material()
 * makes a private copy, which then wins in drawMaterial and drawColour until setSharedMaterial
 * drops it.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderSystem.h"

namespace engine {

void Codec<MeshSource>::read(MeshSource& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_string()) throw LoadError("expected a mesh name or a Mesh asset id, got " + jsonTypeName(j));
    const std::string name = j.get<std::string>();
    // Built-in names are tried first, so an asset with the id "cube" cannot be reached from here.
    if (auto builtin = Mesh::builtin(name)) {
        out = {name, std::move(builtin)};
        return;
    }
    if (ctx.assets == nullptr || ctx.assets->find(name) == ctx.assets->end())
        throw LoadError("\"" + name +
                        "\" is neither a built-in mesh (cube, sphere, cylinder, capsule, plane, quad) nor a "
                        "mesh asset");
    // The asset exists by now but may be of another type, in which case the cast gives null.
    auto mesh = std::dynamic_pointer_cast<Mesh>(ctx.asset(name));
    if (!mesh) throw LoadError("asset \"" + name + "\" is not a Mesh");
    out = {name, std::move(mesh)};
}

GRIP_REGISTER(MeshRenderer) {
    b.field("mesh", &MeshRenderer::mesh_);
    b.field("material", &MeshRenderer::sharedMaterial_);
    b.field("castShadows", &MeshRenderer::castShadows_);
}

void MeshRenderer::setMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = {std::string(), std::move(mesh)};
}

bool MeshRenderer::setMesh(const std::string& builtinName) {
    auto mesh = Mesh::builtin(builtinName);
    // An unknown name leaves the present mesh in place.
    if (!mesh) return false;
    mesh_ = {builtinName, std::move(mesh)};
    return true;
}

// The copy is made on the first call and returned by later ones. Do not hold the reference across
// setSharedMaterial, which lets go of the copy.
Material& MeshRenderer::material() {
    if (!ownMaterial_) {
        ownMaterial_ =
            sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
        ownMaterial_->id = (sharedMaterial_ ? sharedMaterial_->id : std::string("Default")) + " (Instance)";
    }
    return *ownMaterial_;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    // Without this, drawMaterial would go on choosing the old private copy over the new material.
    ownMaterial_.reset();
}

const Material* MeshRenderer::drawMaterial() const {
    return ownMaterial_ ? ownMaterial_.get() : sharedMaterial_.get();
}

Color MeshRenderer::drawColour() const {
    const Material* m = drawMaterial();
    return m ? m->colour : Color(1.0f);
}

void MeshRenderer::onEnable() {
    RenderSystem::enrol(*this, true);
}

void MeshRenderer::onDisable() {
    RenderSystem::enrol(*this, false);
}

} // namespace engine
