// Opacity and input for a whole subtree: every graphic below is drawn with
// alpha multiplied in (groups nest by multiplying), buttons below stop
// responding when interactable is off, and presses pass through the subtree
// when blocksRaycasts is off.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

namespace dt {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    static void Reflect(Fields<CanvasGroup>& f);
};

}  // namespace dt
