// Makes the digging rule visible: while the character runs with a block
// straight ahead within reach (the block a lifted finger would dig), and
// while it digs one, a marker stands on that block: a glowing shell around
// it and a ring on the floor, pulsing, and an arrow above.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class IceBlock;
class MeshRenderer;

class DigHighlight : public Component {
public:
    Ref<GameObject> marker;  // placed on the block's foot, level with the ground
    std::vector<Ref<MeshRenderer>> glows;  // pulse
    float pulseRate = 1.5f;  // pulses per second

    // The block marked now, or null.
    IceBlock* marked() const { return marked_.Get(); }

    void LateUpdate() override;

    static void Reflect(Fields<DigHighlight>& f);
    void Validate(DataProblems& problems) const;

private:
    Ref<IceBlock> marked_;
};

}  // namespace dt
