// Clears the pieces of a broken block out of the way: after a while they stop
// being bodies, sink into the ground and are removed.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Registry.h"

#include <vector>

namespace dt {

class SinkingPieces : public Component {
public:
    float delay = 2.0f;   // seconds the pieces lie before they sink
    float speed = 0.6f;   // world units a second
    float depth = 1.5f;   // how far they sink before they are removed

    void Sink(std::vector<Ref<GameObject>> pieces);
    void Update() override;

    static void Reflect(Fields<SinkingPieces>& f);

private:
    std::vector<Ref<GameObject>> pieces_;
    float elapsed_ = 0.0f;
    float sunk_ = 0.0f;
    bool sinking_ = false;
};

}  // namespace dt
