// On the ride camera, beside its VirtualCamera: the farther the nearest
// living enemy is from the dinosaur, the farther back the view sits (its
// follow offset scaled up), eased so that the view never jumps. With no
// enemy left the view is as the scene sets it.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"
#include "platform/math/Math.h"

namespace dt {

class VirtualCamera;

class RideFraming : public Component {
public:
    float nearDistance = 4.0f;   // an enemy this close or closer: the view as set
    float farDistance = 12.0f;   // this far or farther: pulled back all the way
    float farthestScale = 1.8f;  // the follow offset's scale when pulled back all the way
    float easeTime = 0.8f;       // the ease's time: most of the way to the wanted scale in about twice this

    // The follow offset's scale now.
    float Scale() const { return scale; }
    // The scale the view eases towards: from the nearest living enemy's distance.
    float WantedScale() const;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    static void Reflect(Fields<RideFraming>& f);
    void Validate(DataProblems& problems) const;

private:
    void Apply();

    VirtualCamera* view = nullptr;
    Vec3 setOffset{0.0f};
    float scale = 1.0f;
    float speed = 0.0f;  // of the scale, per second
};

}  // namespace dt
