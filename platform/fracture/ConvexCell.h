// A closed convex polyhedron, cut down by planes: the shape of one fracture
// piece while it is being made. Faces are convex polygons whose corners run
// counter-clockwise seen from outside; each face remembers whether it is
// part of the block's surface or was made by a cut through the block.
// Works in double precision, so that long chains of cuts stay watertight.
// A cell keeps the memory of faces it lost and of shapes it had before, so
// one cell reused for cut after cut soon stops allocating.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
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

    // Becomes an axis-aligned box with outer faces, whatever it was before.
    void SetBox(const DVec3& lo, const DVec3& hi);

    // Keeps the part where dot(normal, p) <= offset (normal of unit length);
    // the face that closes the cut gets the given kind. False when the plane
    // missed the cell and nothing changed.
    bool Clip(const DVec3& normal, double offset, FaceKind kind);

    bool IsEmpty() const { return count_ < 4; }
    double Volume() const;
    DVec3 Centroid() const;
    // Distance from p to the farthest corner.
    double Reach(const DVec3& p) const;
    std::span<const Face> faces() const { return {faces_.data(), count_}; }

private:
    // A face after the last, for the caller to fill and then count by ++count_.
    Face& SpareFace();

    std::vector<Face> faces_;  // the first count_ are the cell's; the rest are spares that keep their memory
    size_t count_ = 0;
    double tolerance_ = 0.0;  // distances below this count as on a plane
};

}  // namespace dt
