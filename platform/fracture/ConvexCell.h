// A closed convex polyhedron, cut down by planes: the shape of one fracture
// piece while it is being made. Faces are convex polygons whose corners run
// counter-clockwise seen from outside; each face remembers whether it is
// part of the block's surface or was made by a cut through the block.
// Works in double precision, so that long chains of cuts stay watertight.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace dt {

using DVec3 = glm::dvec3;

class ConvexCell {
public:
    enum class FaceKind : uint8_t { Outer, Inner };
    struct Face {
        std::vector<DVec3> corners;
        DVec3 normal{0.0};
        FaceKind kind = FaceKind::Outer;
    };

    ConvexCell() = default;
    // An axis-aligned box with outer faces.
    static ConvexCell Box(const DVec3& lo, const DVec3& hi);

    // Keeps the part where dot(normal, p) <= offset (normal of unit length);
    // the face that closes the cut gets the given kind. False when the plane
    // missed the cell and nothing changed.
    bool Clip(const DVec3& normal, double offset, FaceKind kind);

    bool IsEmpty() const { return faces_.size() < 4; }
    double Volume() const;
    DVec3 Centroid() const;
    // Distance from p to the farthest corner.
    double Reach(const DVec3& p) const;
    const std::vector<Face>& faces() const { return faces_; }

private:
    std::vector<Face> faces_;
    double tolerance_ = 0.0;  // distances below this count as on a plane
};

}  // namespace dt
