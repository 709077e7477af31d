// The built-in shapes, made in code: centred on the origin, filling a box of
// the given size, flat-shaded (every face its own normal) with simple uvs.
#pragma once

#include "platform/data/Reflect.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace dt {

enum class MeshShape { None, Box, RoundedBox, Sphere, Cylinder, Capsule, Cone, Wedge };

struct ShapeSettings {
    MeshShape shape = MeshShape::None;
    Vec3 size{1.0f};
    float roundness = 0.1f;  // corner radius of a rounded box, in units
    int segments = 12;       // around a round shape; a rounded box bevels in segments / 4 steps, or below 4 is cut flat
    bool operator==(const ShapeSettings&) const = default;
    // The same shape with fewer facets, for the shadow map: a shadow's
    // outline is a few texels wide, its facets are never seen.
    ShapeSettings Coarser() const;
};

class ProceduralMesh {
public:
    // A new mesh of its own, safe to change.
    static std::shared_ptr<Mesh> Make(const ShapeSettings& settings);
    // One mesh for all who ask for the same settings (so they draw as one
    // instanced batch); do not change it.
    static std::shared_ptr<Mesh> Shared(const ShapeSettings& settings);
};

}  // namespace dt

DT_ENUM_VALUES(dt::MeshShape, {"None", 0}, {"Box", 1}, {"RoundedBox", 2}, {"Sphere", 3}, {"Cylinder", 4},
               {"Capsule", 5}, {"Cone", 6}, {"Wedge", 7});
