// One rotation shake about the up axis when the object starts: something that
// wakes up, as the dinosaur does when it breaks free.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

namespace dt {

class WobbleOnStart : public Component {
public:
    static void Reflect(Fields<WobbleOnStart>& f);
    void Start() override;
};

}  // namespace dt
