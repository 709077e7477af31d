/*
 * Places a UI element inside its parent's area and finds its corners in world space. Layout turns
 * the anchors and sizeDelta into a size, decides whether the Transform or anchoredPosition moved
 * the element, and stores the resulting area. GetWorldCorners reads that stored area, so it
 * reflects the last layout.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/data/Registry.h"

namespace dt {

void RectTransform::Reflect(Fields<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
}
DT_COMPONENT(RectTransform);

const Rect& RectTransform::Layout(const Rect& parentRect) {
    Vec2 lo = parentRect.min() + anchorMin * parentRect.size();
    Vec2 hi = parentRect.min() + anchorMax * parentRect.size();
    Vec2 size = hi - lo + sizeDelta;
    // With a parent 200 wide from 0, anchors 0.25 and 0.75 and pivot 0.5, lo is 50, hi 150 and the
    // reference 100.
    Vec2 reference = lo + (hi - lo) * pivot;

    Transform& t = transform();
    Vec3 local = t.localPosition();
    Vec2 xy(local);
    // Who moved the element since the last layout decides where it goes.
    bool placedByTransform = placed_ ? (anchoredPosition == lastAnchored_ && xy != lastLocal_) : xy != Vec2(0.0f);
    Vec2 want = xy;
    // If both were changed since the last layout, anchoredPosition wins.
    if (placedByTransform)
        anchoredPosition = xy - reference;
    else
        want = reference + anchoredPosition;
    if (want != xy) t.SetLocalPosition({want, local.z});
    placed_ = true;
    lastLocal_ = want;
    lastAnchored_ = anchoredPosition;
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return rect_;
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    const Transform& t = transform();
    Vec2 lo = rect_.min(), hi = rect_.max();
    corners[0] = t.TransformPoint({lo.x, lo.y, 0});
    corners[1] = t.TransformPoint({lo.x, hi.y, 0});
    corners[2] = t.TransformPoint({hi.x, hi.y, 0});
    corners[3] = t.TransformPoint({hi.x, lo.y, 0});
}

}  // namespace dt
