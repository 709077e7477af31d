/*
 * Tracks the enabled cameras and converts between world space and screen pixels. OnEnable and
 * OnDisable keep the shared list and g_main in step, so main() is a plain read. The projection and
 * the picking ray clamp the field of view alike, so both describe the same view.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/data/Registry.h"
#include "platform/render/ActiveList.h"

#include <glm/gtc/matrix_transform.hpp>

namespace dt {

namespace {
ActiveList<Camera>& Cameras() {
    // Built on first use, so it does not depend on the order in which static objects are set up.
    static ActiveList<Camera> list;
    return list;
}
Camera* g_main = nullptr;
}  // namespace

void Camera::Reflect(Fields<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("backgroundColor", &Camera::backgroundColor);
}
DT_COMPONENT(Camera);

Camera* Camera::main() { return g_main; }

void Camera::OnEnable() {
    Cameras().Add(this, activeIndex_);
    g_main = this;
}

void Camera::OnDisable() {
    Cameras().Remove(this, activeIndex_);
    // This camera has already left the list, so it cannot be chosen again.
    if (g_main == this) g_main = Cameras().items().empty() ? nullptr : Cameras().items().back();
}

float Camera::ScreenAspect() {
    return Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) : 1.0f;
}

Mat4 Camera::ViewMatrix() const { return ViewMatrix(transform().position(), transform().rotation()); }

Mat4 Camera::ViewMatrix(const Vec3& position, const Quat& rotation) {
    // World (+z forward) to GL eye space (-z forward): the inverse placement, then a flip of z.
    Mat4 placement = math::Compose(position, rotation, Vec3(1.0f));
    // A point 5 units ahead has z = 5 after the inverse and -5 after the flip.
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(placement);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad;
    float nearZ = std::max(nearClip, 1e-4f);
    // The far plane is kept at twice the near one or more: near 0.1 with far 0.05 gives 0.2.
    return glm::perspective(fov, aspect, nearZ, std::max(farClip, nearZ * 2));
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec4 clip = ProjectionMatrix(ScreenAspect()) * ViewMatrix() * Vec4(world, 1.0f);
    float depth = glm::dot(world - transform().position(), transform().forward());
    // A point level with the eye has no screen position, and dividing by w would blow up.
    if (std::abs(clip.w) < 1e-6f) return {0, 0, depth};
    Vec2 ndc = Vec2(clip) / clip.w;
    return {(ndc.x + 1) * 0.5f * Screen::width(), (ndc.y + 1) * 0.5f * Screen::height(), depth};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    float w = static_cast<float>(std::max(Screen::width(), 1)), h = static_cast<float>(std::max(Screen::height(), 1));
    Vec2 ndc{screen.x / w * 2 - 1, screen.y / h * 2 - 1};
    float t = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad * 0.5f);
    // A point on the view plane one unit ahead. At 90 degrees t is 1, so the middle of the top
    // edge gives (0, 1, 1), 45 degrees up.
    Vec3 local{ndc.x * t * ScreenAspect(), ndc.y * t, 1.0f};
    return {transform().position(), glm::normalize(transform().rotation() * local)};
}

}  // namespace dt
