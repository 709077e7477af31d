// A piece of the mountain that counts: each time it comes into play it takes
// one from the pieces still to go, and the piece that brings the count to
// exactly zero frees the dinosaur. The piece itself goes a second later.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

namespace dt {

class CountingPiece : public Component {
public:
    void OnEnable() override;

    static void Reflect(Fields<CountingPiece>& f);
};

}  // namespace dt
