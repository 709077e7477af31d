/*
 * Places views by their follow and look-at targets and picks the one to show among those enabled.
 * OnEnable gives a view a fresh stamp and asks for a snap; UpdatePlacement then moves the
 * transform, and state() reads it back, so call state() after UpdatePlacement to get the current
 * frame's placement.
 */
#include "platform/render/VirtualCamera.h"

#include "platform/core/GameObject.h"
#include "platform/data/Registry.h"
#include "platform/render/ActiveList.h"

namespace dt {

namespace {
ActiveList<VirtualCamera>& Views() {
    static ActiveList<VirtualCamera> list;
    return list;
}
// Shared by all views, so no two activations get the same stamp and Best has no ties left to
// settle.
uint64_t g_stamps = 0;
// How far ahead a view without a look-at target is taken to look, for blends.
constexpr float kFocusDistance = 10.0f;
}  // namespace

void VirtualCamera::Reflect(Fields<VirtualCamera>& f) {
    f.Field("follow", &VirtualCamera::follow)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("offsetInTargetSpace", &VirtualCamera::offsetInTargetSpace)
        .Field("followDamping", &VirtualCamera::followDamping)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("priority", &VirtualCamera::priority)
        .Field("blendTime", &VirtualCamera::blendTime);
}
DT_COMPONENT(VirtualCamera);

const std::vector<VirtualCamera*>& VirtualCamera::Active() { return Views().items(); }

VirtualCamera* VirtualCamera::Best() {
    VirtualCamera* best = nullptr;
    // Of two views at priority 10 with stamps 3 and 5, the second wins; one at priority 11 beats
    // both.
    for (VirtualCamera* v : Views().items())
        if (!best || v->priority > best->priority || (v->priority == best->priority && v->stamp_ > best->stamp_))
            best = v;
    return best;
}

void VirtualCamera::OnEnable() {
    stamp_ = ++g_stamps;
    // A view switched on again jumps to its target instead of gliding from where it was left.
    snap_ = true;
    Views().Add(this, activeIndex_);
}

void VirtualCamera::OnDisable() { Views().Remove(this, activeIndex_); }

VirtualCamera::State VirtualCamera::state() const {
    const Transform& t = transform();
    Vec3 focus = t.position() + t.forward() * kFocusDistance;
    if (GameObject* target = lookAt.Get()) focus = target->transform().position() + lookAtOffset;
    return {t.position(), t.rotation(), fieldOfView, focus};
}

void VirtualCamera::UpdatePlacement(float dt) {
    Transform& t = transform();
    if (GameObject* target = follow.Get()) {
        const Transform& tt = target->transform();
        Vec3 wanted = tt.position() + (offsetInTargetSpace ? tt.rotation() * followOffset : followOffset);
        // The damped step closes a share of 1 - exp(-3 dt / followDamping) of the gap, so after
        // followDamping seconds about 95% is gone for a target at rest, whatever the frame rate.
        // Testing for 0 first also avoids dividing by it.
        if (snap_ || followDamping <= 0)
            t.SetPosition(wanted);
        else
            t.SetPosition(math::Lerp(t.position(), wanted, 1.0f - std::exp(-dt * 3.0f / followDamping)));
    }
    if (GameObject* target = lookAt.Get()) {
        // Measured after the move above, so the view turns from its new position.
        Vec3 to = target->transform().position() + lookAtOffset - t.position();
        // Closer than about 0.0001 units there is no usable direction, so the rotation stays.
        if (glm::dot(to, to) > 1e-8f) t.SetRotation(math::LookRotation(to));
    }
    // Cleared even without a follow target: one set later is approached with damping.
    snap_ = false;
}

}  // namespace dt
