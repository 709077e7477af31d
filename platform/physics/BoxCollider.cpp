/*
 * Holds a box's side lengths, offers them to scene data and asks the base class for a new shape
 * when they change.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/data/Registry.h"

namespace dt {

void BoxCollider::SetSize(const Vec3& size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider::Reflect(Fields<BoxCollider>& f) {
    ReflectCommon(f);
    f.Field("size", &BoxCollider::size_).Order(-999);
}

void BoxCollider::Validate(DataProblems& problems) const {
    // Written as a negated test so that a NaN side is reported too.
    if (!(size_.x > 0.0f && size_.y > 0.0f && size_.z > 0.0f)) problems.push_back({"size", "every side must be above 0"});
}

DT_COMPONENT(BoxCollider);

}  // namespace dt
