// A component that animation tests animate (a float and a colour field) and
// whose bound operations clip events call.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"
#include "platform/math/Math.h"

#include <string>
#include <vector>

namespace dt::test {

class AnimProbe : public Component {
public:
    float amount = 0.0f;
    Color tint;
    int level = 0;  // not animatable: whole numbers are not tracks

    // Every call of the operations below, "Hit", "Mark 2", in order.
    static std::vector<std::string>& Calls();
    static int Count(const std::string& call);

    void Hit();
    void Step();
    void Mark(int n);
    void Freeze();  // switches off the object's Animator

    static void Reflect(Fields<AnimProbe>& f);
};

}  // namespace dt::test
