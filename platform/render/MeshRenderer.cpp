/*
 * Turns shape settings into a mesh and a coarser shadow mesh, keeps the material list, and lists
 * the enabled renderers for drawing. Awake and SetShape get their meshes from
 * ProceduralMesh::Shared, so renderers with equal settings hold the same one. ShadowMesh in the
 * header relies on the pair SetShape leaves in shadowMesh_ and shadowOf_.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/data/Registry.h"
#include "platform/render/ActiveList.h"

namespace dt {

namespace {
ActiveList<MeshRenderer>& Renderers() {
    static ActiveList<MeshRenderer> list;
    return list;
}
}  // namespace

void MeshRenderer::Reflect(Fields<MeshRenderer>& f) {
    f.Field("mesh", &MeshRenderer::mesh)
        .Field("shape", &MeshRenderer::shape)
        .Field("size", &MeshRenderer::size)
        .Field("roundness", &MeshRenderer::roundness)
        .Field("segments", &MeshRenderer::segments)
        .Field("materials", &MeshRenderer::materials)
        .Field("color", &MeshRenderer::color)
        .Field("castShadows", &MeshRenderer::castShadows);
}
DT_COMPONENT(MeshRenderer);

const std::vector<MeshRenderer*>& MeshRenderer::Active() { return Renderers().items(); }

void MeshRenderer::Awake() {
    // A mesh already set wins: the shape fields are then ignored.
    if (!mesh && shape != MeshShape::None) SetShape({shape, size, roundness, segments});
}

void MeshRenderer::OnEnable() { Renderers().Add(this, activeIndex_); }
void MeshRenderer::OnDisable() { Renderers().Remove(this, activeIndex_); }

const Asset<Material>& MeshRenderer::material() const {
    static const Asset<Material> none;
    return materials.empty() ? none : materials.front();
}

void MeshRenderer::SetMaterial(Asset<Material> m, size_t submesh) {
    // Gaps take the last material, which MaterialFor already gave those submeshes: setting submesh
    // 2 on a list of one, A, leaves A, A, m. In an empty list the gaps are null.
    if (materials.size() <= submesh) materials.resize(submesh + 1, materials.empty() ? nullptr : materials.back());
    materials[submesh] = std::move(m);
}

const Material* MeshRenderer::MaterialFor(size_t submesh) const {
    if (materials.empty()) return nullptr;
    // The empty check above keeps size() - 1 from wrapping round. With two materials, submesh 5
    // gets the one at index 1.
    return materials[std::min(submesh, materials.size() - 1)].get();
}

void MeshRenderer::SetShape(const ShapeSettings& s) {
    shape = s.shape;
    size = s.size;
    roundness = s.roundness;
    segments = s.segments;
    mesh = s.shape == MeshShape::None ? nullptr : ProceduralMesh::Shared(s);
    ShapeSettings coarse = s.Coarser();
    // A second mesh is held only when it would differ: a sphere of 12 segments gets a shadow of 6,
    // while one of 6 segments, or a plain box, casts its own mesh.
    shadowMesh_ = mesh && !(coarse == s) ? ProceduralMesh::Shared(coarse) : nullptr;
    shadowOf_ = mesh.get();
}

Bounds MeshRenderer::WorldBounds() const {
    Bounds world;
    if (!mesh) {
        world.center = transform().position();
        return world;
    }
    return mesh->bounds.Transformed(transform().localToWorldMatrix());
}

}  // namespace dt
