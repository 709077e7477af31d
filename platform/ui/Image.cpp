/*
 * Binds the image's settings to their names in scene data and offers SetNativeSize as an operation
 * that can be called by name.
 */
#include "platform/ui/Image.h"

#include "platform/core/GameObject.h"
#include "platform/data/Registry.h"
#include "platform/ui/RectTransform.h"

namespace dt {

void Image::Reflect(Fields<Image>& f) {
    f.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("imageType", &Image::imageType)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Op("SetNativeSize", &Image::SetNativeSize);
}
DT_COMPONENT(Image);

void Image::SetNativeSize() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !sprite) return;
    // Joined anchors take no size from the parent, so sizeDelta alone sets it: a 64 × 32 sprite
    // gives a 64 × 32 element.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = sprite->size;
}

}  // namespace dt
