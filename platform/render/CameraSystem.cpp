/*
 * Registers a system whose Render places the active virtual cameras before the directors step, so
 * that a director blends towards this frame's placements; both get the same delta time.
 */
#include "platform/render/CameraSystem.h"

#include "platform/core/Time.h"
#include "platform/render/CameraDirector.h"
#include "platform/render/VirtualCamera.h"

namespace dt {

namespace {
const SystemRegistration kRegistration(CameraSystem::kOrder, [](Engine&) -> std::unique_ptr<EngineSystem> {
    return std::make_unique<CameraSystem>();
});
}  // namespace

void CameraSystem::Render() {
    float dt = Time::deltaTime();
    for (VirtualCamera* v : VirtualCamera::Active()) v->UpdatePlacement(dt);
    for (CameraDirector* b : CameraDirector::Active()) b->Step(dt);
}

}  // namespace dt
