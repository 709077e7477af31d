// Keeps an element, placed directly under a screen canvas, inside the safe
// area of the screen (Screen::safeAreaMargins): it sets the element's anchors
// to the safe area and clears its offsets, so its children lay out clear of
// notches and rounded corners while backgrounds can still fill the screen.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

namespace dt {

class RectTransform;

class SafeArea : public Component {
public:
    // Sets the anchors of rectTransform for the current screen.
    void Apply(RectTransform& rectTransform) const;

    static void Reflect(Fields<SafeArea>& f);
};

}  // namespace dt
