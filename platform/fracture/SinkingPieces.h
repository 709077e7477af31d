// Clears the pieces of a broken block out of the way: a piece that has come
// to rest sleeps at once (a resting piece costs the physics world nothing),
// after a while they stop being bodies, sink into the ground and are removed.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class RigidBody;

class SinkingPieces : public Component {
public:
    float delay = 2.0f;      // seconds the pieces lie before they sink
    float speed = 0.6f;      // world units a second
    float depth = 1.5f;      // how far they sink before they are removed
    float restDelay = 0.3f;  // seconds a piece stays slow before it sleeps

    void Sink(std::vector<Ref<GameObject>> pieces);
    void Update() override;

    static void Reflect(Fields<SinkingPieces>& f);

private:
    void LetSlowPiecesSleep(float dt);

    std::vector<Ref<GameObject>> pieces_;
    std::vector<Ref<RigidBody>> bodies_;  // of the pieces, in the same order
    std::vector<float> slowFor_;          // seconds each piece has been slow
    float elapsed_ = 0.0f;
    float sunk_ = 0.0f;
    bool sinking_ = false;
};

}  // namespace dt
