// Draws a mesh at its object's transform, one material per submesh, tinted by
// a colour of its own. The mesh comes from code, from a mesh asset ("mesh")
// or from a built-in shape ("shape", "size", "roundness", "segments"):
//
//   {"type": "MeshRenderer", "shape": "RoundedBox", "size": [1, 1, 1],
//    "materials": ["materials/Ice.json"], "color": "#ffffff"}
//
// Clearing enabled (or deactivating the object) stops the drawing.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ProceduralMesh.h"

#include <memory>
#include <vector>

namespace dt {

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;  // empty at wake: made from the shape settings
    MeshShape shape = MeshShape::None;
    Vec3 size{1.0f};
    float roundness = 0.1f;
    int segments = 12;
    std::vector<Asset<Material>> materials;  // one per submesh; the last serves any beyond
    Color color;                             // multiplies the materials' colour
    bool castShadows = true;

    static void Reflect(Fields<MeshRenderer>& f);

    // The material of submesh 0 (or the built-in white one's stand-in, null).
    const Asset<Material>& material() const;
    void SetMaterial(Asset<Material> m, size_t submesh = 0);
    const Material* MaterialFor(size_t submesh) const;
    // Makes the mesh from new shape settings (shared with every renderer of the same shape).
    void SetShape(const ShapeSettings& settings);
    // The mesh's box in world space.
    Bounds WorldBounds() const;
    // What the shadow map draws: a coarser copy of a built-in round shape,
    // else the mesh itself.
    const Mesh* ShadowMesh() const { return shadowMesh_ && shadowOf_ == mesh.get() ? shadowMesh_.get() : mesh.get(); }

    // Renderers that draw now (enabled, in the active hierarchy), for the backend.
    static const std::vector<MeshRenderer*>& Active();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class ActiveList;
    size_t activeIndex_ = SIZE_MAX;
    std::shared_ptr<Mesh> shadowMesh_;
    const Mesh* shadowOf_ = nullptr;  // the mesh it stands for; a mesh set since makes it stale
};

}  // namespace dt
