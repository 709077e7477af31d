// Moves the cameras once a frame, at the start of the render moment (after
// LateUpdate): every active virtual camera follows its targets, then every
// director picks and blends its view. Runs headless too, so tests can check
// which view is live. Systems that place things on screen from the camera
// (world-space UI) should register after it (order above 400).
#pragma once

#include "platform/core/Engine.h"

namespace dt {

class CameraSystem : public EngineSystem {
public:
    static constexpr int kOrder = 400;
    void Render() override;
};

}  // namespace dt
