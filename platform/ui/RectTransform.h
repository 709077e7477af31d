// The area of a UI element, laid out from its parent's area every frame:
// anchors are fractions of the parent's area, the pivot a fraction of the
// element's own area, sizeDelta the size beyond the span of the anchors, and
// anchoredPosition the pivot's offset from the anchors' reference point.
//
//     anchors (0,0)-(1,1), sizeDelta (0,0): fills the parent
//     anchors (0.5,1)-(0.5,1), pivot (0.5,1), anchoredPosition (0,-40): hangs 40 below the top centre
//
// The element's Transform stays the truth of where it is: the layout writes
// its local x and y; moving the Transform in code moves the element (and
// anchoredPosition follows); writing anchoredPosition moves the Transform;
// when the parent's area changes the element keeps its anchoredPosition.
// At its first layout an element whose Transform sits at local x = y = 0
// goes to its anchoredPosition; one placed elsewhere (by "position" in scene
// data, or in code before it was laid out) stays where it was put.
//
// An object inside a canvas without a RectTransform fills its parent's area.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"
#include "platform/ui/Rect.h"

namespace dt {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 sizeDelta{100.0f};
    Vec2 anchoredPosition{0.0f};

    // The area in the element's own space, pivot at the origin (last layout).
    const Rect& rect() const { return rect_; }
    // World corners (pixels on a screen canvas): lower left, upper left, upper right, lower right.
    void GetWorldCorners(Vec3 corners[4]) const;
    // Lays the element out now, inside parentRect (the parent's area in the
    // parent's space); the UI does this every frame.
    const Rect& Layout(const Rect& parentRect);

    static void Reflect(Fields<RectTransform>& f);

private:
    friend class UiSystem;  // sets the area of a canvas's own RectTransform
    Rect rect_;
    Vec2 lastLocal_{0.0f};     // the local x, y the layout last wrote
    Vec2 lastAnchored_{0.0f};  // anchoredPosition as the layout last left it
    bool placed_ = false;
};

}  // namespace dt
