#pragma once

#include <memory>
#include <string>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace engine {

// The "mesh" field of a mesh renderer: a built-in shape by name or a "Mesh" asset by id.
struct MeshSource {
    std::string name;
    std::shared_ptr<const Mesh> mesh;
};

template <>
struct Codec<MeshSource> {
    static constexpr const char* name = "mesh";
    static void read(MeshSource& out, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::json write(const MeshSource& v) {
        return v.name.empty() ? nlohmann::json() : nlohmann::json(v.name);
    }
};

// Draws a mesh with a material (colour, surface texture, glow), lit by the scene's lights. Headless it keeps
// the same state, so game code that recolours or hides meshes behaves the same without a display.
class MeshRenderer : public Component {
    GRIP_COMPONENT(MeshRenderer)

    const Mesh* mesh() const { return mesh_.mesh.get(); }
    const std::string& meshName() const { return mesh_.name; }
    // A mesh made at run time (a rope tube); the renderer keeps it alive.
    void setMesh(std::shared_ptr<const Mesh> mesh);
    bool setMesh(const std::string& builtinName);

    // The object's own copy of the material, made from the shared one on first use.
    Material& material();
    bool hasOwnMaterial() const { return ownMaterial_ != nullptr; }
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    // Also drops the own copy, so the renderer shows the new shared material.
    void setSharedMaterial(std::shared_ptr<Material> material);
    // What drawing uses: the own copy if there is one, else the shared material, else null
    // (plain white).
    const Material* drawMaterial() const;
    Color drawColour() const;
    // Off for things that should not darken the floor (the view's own hands, a glow).
    bool castShadows() const { return castShadows_; }

protected:
    // Joins the render system's list while enabled, so drawing finds it without a walk of the scene.
    void onEnable() override;
    void onDisable() override;

private:
    MeshSource mesh_;
    std::shared_ptr<Material> sharedMaterial_;
    std::shared_ptr<Material> ownMaterial_;
    bool castShadows_ = true;
};

} // namespace engine
