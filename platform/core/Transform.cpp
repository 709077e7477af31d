/*
 * Stores only local placement and works out world values on each call by walking up the parents,
 * so their cost grows with depth. World setters convert into the parent's space and end in the
 * local setters, which call Touch to take a new number from the shared counter. SetParent and
 * DetachFromParent keep parent_ and the parent's child list in step; both hold plain pointers and
 * own nothing.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/SpareVectors.h"

#include <algorithm>
#include <string_view>

namespace dt {

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

// Goes down one level per name and takes the first child that matches, without going back: if two
// children are called A and only the second has a B, "A/B" gives null. An empty path or a trailing
// slash looks for a child whose name is empty.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t end = path.find('/', start);
        const std::string_view name = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_.name == name) {
                next = c;
                break;
            }
        at = next;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Keeps the order of the remaining siblings, so those after this one move down by one index.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

// Does nothing when the parent is unchanged, or when the new one is this transform or lies below
// it. A null parent makes it a root.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // Read before the links change, since these getters walk parent_ and would otherwise answer
    // for the new parent.
    Vec3 p = position();
    Quat q = rotation();
    Vec3 s = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent) {
        SpareVectors<Transform*>::Lend(parent->children_);
        parent->children_.push_back(this);
    }
    if (worldPositionStays) {
        // Needs parent_ to be the new parent already, because the world setters convert through
        // it.
        SetPositionAndRotation(p, q);
        Vec3 ps = parent ? parent->lossyScale() : Vec3(1.0f);
        // Divides per axis: a world scale of 6 under a parent scaled by 2 becomes 3. An axis where
        // the parent's scale is 0 takes the world value undivided.
        localScale_ = Vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z);
    }
    // Needed even when no setter ran: with the local values kept, the new parent still moves the
    // object in the world.
    Touch();
    owner_.OnParentChanged();
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
    // Rotate multiplies onto the stored value again and again; normalising here keeps rounding
    // errors from building up in its length.
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Touch();
}
Vec3 Transform::localEulerAngles() const { return math::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// A plain product per axis that ignores the rotations between levels, so it is only approximate
// when a rotated child sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::eulerAngles() const { return math::EulerAngles(rotation()); }

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::right() const { return rotation() * math::kRight; }
Vec3 Transform::up() const { return rotation() * math::kUp; }
Vec3 Transform::forward() const { return rotation() * math::kForward; }
void Transform::SetForward(const Vec3& f) { SetRotation(math::LookRotation(f)); }

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 d = worldPoint - position();
    // A target at (nearly) the same place gives no direction, so the rotation stays as it is.
    if (glm::length(d) > 1e-6f) SetRotation(math::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform& target, const Vec3& worldUp) { LookAt(target.position(), worldUp); }

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    Quat q = math::AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    Quat q = math::Euler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

// Turns the offset from point and the object itself by the same rotation: at (3,0,0), half a turn
// about the y axis through (1,0,0) leads to (-1,0,0).
void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = math::AngleAxis(degrees, axis);
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::Translate(const Vec3& delta, Space space) {
    // A Self delta is turned by the rotation but not scaled, so its length is in world units.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = math::Compose(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Scales, rotates, then moves, and passes the result up. For a root at x = 1 with scale 2 and no
// rotation, x = 3 becomes 7.
Vec3 Transform::TransformPoint(const Vec3& p) const {
    Vec3 local = localPosition_ + localRotation_ * (localScale_ * p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes the outermost parent first, then the move, rotation and scale of this level: 7 goes back
// to 6, then 3. An axis scaled to 0 cannot be undone and gives 0.
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vec3 v = glm::inverse(localRotation_) * (inParent - localPosition_);
    return {localScale_.x != 0 ? v.x / localScale_.x : 0, localScale_.y != 0 ? v.y / localScale_.y : 0,
            localScale_.z != 0 ? v.z / localScale_.z : 0};
}

Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

// The highest number on the chain, so moving a parent needs no visit to its children. SetParent
// touches, so leaving a parent with a high number still raises the result.
uint64_t Transform::version() const {
    uint64_t v = ownVersion_;
    for (const Transform* t = parent_; t; t = t->parent_) v = std::max(v, t->ownVersion_);
    return v;
}

}  // namespace dt
