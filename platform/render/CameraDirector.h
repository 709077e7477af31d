// Sits on the real camera (or the parent of its lens) and shows the best active virtual camera (see
// VirtualCamera). When the best one changes, the view blends from where it
// was to the new one over the new camera's blendTime (or defaultBlend), eased
// in and out (the eye and the point it looks at move together); a time of 0
// cuts. A blend starts from the view on screen, so a
// change in the middle of a blend stays smooth. With no virtual camera active
// the camera stays where it is.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"
#include "platform/render/VirtualCamera.h"

#include <vector>

namespace dt {

class Camera;

class CameraDirector : public Component {
public:
    float defaultBlend = 0.8f;

    static void Reflect(Fields<CameraDirector>& f);

    // The view shown (or blended to); null when none is active.
    VirtualCamera* liveCamera() const { return live_.Get(); }
    bool isBlending() const { return blending_; }
    // Share of the blend's time gone, 0 … 1 (1 when not blending).
    float blendProgress() const;

    // Chooses the view and moves the camera; the engine calls it once a
    // frame, after the virtual cameras have followed their targets.
    void Step(float dt);

    static const std::vector<CameraDirector*>& Active();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class ActiveList;
    void Apply(const VirtualCamera::State& s);

    Camera* camera_ = nullptr;
    Ref<VirtualCamera> live_;
    VirtualCamera::State from_, shown_;
    float elapsed_ = 0.0f, duration_ = 0.0f;
    bool blending_ = false;
    bool showing_ = false;  // shown_ holds a view
    size_t activeIndex_ = SIZE_MAX;
};

}  // namespace dt
