// A component the headless runner's tests play (tests/fixtures/scenes/Walkers.json).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

namespace dt::test {

// Walks randomly and logs where it is every second: a little of everything
// the trace records.
class Wanderer : public Component {
public:
    float speed = 1.0f;
    static void Reflect(Fields<Wanderer>& f);
    void Start() override;
    void Update() override;

private:
    Sequence Report();
    Vec3 heading{0.0f};
};

}  // namespace dt::test
