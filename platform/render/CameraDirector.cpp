#include "platform/render/CameraDirector.h"

#include "platform/core/GameObject.h"
#include "platform/data/Registry.h"
#include "platform/render/ActiveList.h"
#include "platform/render/Camera.h"

namespace dt {

namespace {
ActiveList<CameraDirector>& Directors() {
    static ActiveList<CameraDirector> list;
    return list;
}
}  // namespace

void CameraDirector::Reflect(Fields<CameraDirector>& f) { f.Field("defaultBlend", &CameraDirector::defaultBlend); }
DT_COMPONENT(CameraDirector);

const std::vector<CameraDirector*>& CameraDirector::Active() { return Directors().items(); }

// The lens may sit on a child, so that a shake of its own rides on the view.
void CameraDirector::Awake() { camera_ = GetComponentInChildren<Camera>(); }

void CameraDirector::OnEnable() {
    Directors().Add(this, activeIndex_);
    live_ = nullptr;
    blending_ = showing_ = false;
}

void CameraDirector::OnDisable() { Directors().Remove(this, activeIndex_); }

float CameraDirector::blendProgress() const {
    return blending_ && duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
}

void CameraDirector::Step(float dt) {
    VirtualCamera* best = VirtualCamera::Best();
    if (!best) {
        live_ = nullptr;
        blending_ = false;
        return;
    }
    if (best != live_.Get()) {
        float duration = best->blendTime >= 0 ? best->blendTime : defaultBlend;
        blending_ = showing_ && duration > 0;
        from_ = shown_;
        elapsed_ = 0.0f;
        duration_ = duration;
        live_ = best;
    } else if (blending_) {
        elapsed_ += dt;
        if (elapsed_ >= duration_ - 1e-4f) blending_ = false;  // sums of frame times fall just short
    }
    VirtualCamera::State target = best->state();
    if (blending_) {
        // The eye and the point it looks at travel together, so the subject stays in view on the way.
        float w = math::EaseInOut(elapsed_ / duration_);
        Quat turn = math::Slerp(from_.rotation, target.rotation, w);
        target.position = math::Lerp(from_.position, target.position, w);
        target.focus = math::Lerp(from_.focus, target.focus, w);
        Vec3 look = target.focus - target.position;
        target.rotation = glm::dot(look, look) > 1e-8f ? math::LookRotation(look, turn * math::kUp) : turn;
        target.fieldOfView = from_.fieldOfView + (target.fieldOfView - from_.fieldOfView) * w;
    }
    Apply(target);
}

void CameraDirector::Apply(const VirtualCamera::State& s) {
    shown_ = s;
    showing_ = true;
    transform().SetPositionAndRotation(s.position, s.rotation);
    if (camera_) camera_->fieldOfView = s.fieldOfView;
}

}  // namespace dt
