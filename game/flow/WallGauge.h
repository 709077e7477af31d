// The HUD gauge of the wall: a bar and a percentage of the slots filled. It
// sits on the game manager's object, so that it hears every change of the
// wall's fill, the starting cubes' too, while the HUD is still hidden.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

#include <string>

namespace dt {

class Image;
class Text;

class WallGauge : public Component {
public:
    Ref<Image> fill;
    Ref<Text> percent;

    // "0%" to "100%"; halves go to the even number, as the rounding mode of
    // the maths library does.
    static std::string PercentText(float fill);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<WallGauge>& f);

private:
    void Show();
};

}  // namespace dt
