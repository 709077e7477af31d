// Gives the listed ice pieces one downward and backward push in its first
// frame, and never again.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class RigidBody;

class PiecePush : public Component {
public:
    float power = 0.0f;
    std::vector<Ref<RigidBody>> pieces;

    void Update() override;

    static void Reflect(Fields<PiecePush>& f);

private:
    bool pushed = false;
};

}  // namespace dt
