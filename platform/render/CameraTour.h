// Shows a list of virtual cameras one after another, each for its time: a
// level fly-over, an attract loop, a check of every view. Each step activates
// its camera's object and deactivates the one before.
//
//   {"type": "CameraTour", "cameras": ["CamWide", "CamClose"], "durations": [1.0, 2.0], "loop": false}
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class CameraTour : public Component {
public:
    std::vector<Ref<GameObject>> cameras;
    std::vector<float> durations;  // seconds for each camera; missing ones take the last
    bool loop = false;

    static void Reflect(Fields<CameraTour>& f);
    void Start() override;

private:
    Sequence Play();
};

}  // namespace dt
