// A box collider: size and centre in the object's space, scaled with it.
#pragma once

#include "platform/physics/Collider.h"

namespace dt {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}

    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size);

    static void Reflect(Fields<BoxCollider>& f);
    void Validate(DataProblems& problems) const;

private:
    Vec3 size_{1.0f};
};

}  // namespace dt
