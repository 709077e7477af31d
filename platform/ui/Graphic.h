// Something a UI element draws: an image or a text. Its colour is the field
// that scene data sets and tracks animate; the tint is multiplied in while
// drawing by the button that uses the graphic, so the two never fight.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace dt {

class Graphic : public Component {
public:
    Color color;
    Color tint;  // set by a button's colour transition; not scene data

    // color × tint, the colour the graphic is drawn with before group opacity.
    Color DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }
};

}  // namespace dt
