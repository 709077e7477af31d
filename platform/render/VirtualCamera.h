// One view the game can show: a placement that may follow a target with an
// offset and look at a target (or keep its own rotation), a field of view
// and a priority. Scene data switches views on and off by activating their
// objects; the CameraDirector on the real camera shows the best active one:
// the highest priority, and among equals the one activated last.
//
//   {"name": "camera01", "components": [{"type": "VirtualCamera", "follow": "Player",
//    "followOffset": [0, 9, -7], "lookAt": "Player", "priority": 10, "blendTime": 0.8}]}
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"
#include "platform/math/Math.h"

#include <cstdint>
#include <vector>

namespace dt {

class VirtualCamera : public Component {
public:
    Ref<GameObject> follow;         // none: the object stays where it is put
    Vec3 followOffset{0.0f, 6.0f, -8.0f};
    bool offsetInTargetSpace = false;  // the offset turns with the target
    float followDamping = 0.0f;     // seconds to close most of the gap; 0 sticks to the target
    Ref<GameObject> lookAt;         // none: the object's own rotation
    Vec3 lookAtOffset{0.0f};
    float fieldOfView = 60.0f;
    int priority = 10;
    float blendTime = -1.0f;        // seconds to blend into this view; below 0: the director's default

    static void Reflect(Fields<VirtualCamera>& f);

    struct State {
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        float fieldOfView = 60.0f;
        Vec3 focus{0.0f, 0.0f, 1.0f};  // the point looked at (ahead, without a look-at target)
    };
    State state() const;
    // Rises on every activation; breaks priority ties.
    uint64_t activationStamp() const { return stamp_; }

    // Moves to the follow target and turns to the look-at target.
    void UpdatePlacement(float dt);

    static const std::vector<VirtualCamera*>& Active();
    // The view a director should show now; null when none is active.
    static VirtualCamera* Best();

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class ActiveList;
    size_t activeIndex_ = SIZE_MAX;
    uint64_t stamp_ = 0;
    bool snap_ = true;  // the first placement after activation ignores damping
};

}  // namespace dt
