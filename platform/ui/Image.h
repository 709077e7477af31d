// A picture on a UI element: a sprite (or a plain colour when it has none)
// tinted by its colour. Simple stretches the sprite over the element's area,
// Sliced keeps the sprite's borders unstretched (rounded panels of any size),
// Filled shows only fillAmount of it: a bar that grows horizontally or
// vertically from fillOrigin, or a radial wipe around the centre.
//
// fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
#pragma once

#include "platform/data/Reflect.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace dt {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Asset<Sprite> sprite;
    ImageType imageType = ImageType::Simple;  // "imageType" in scene data: "type" names the class
    bool preserveAspect = false;  // fit the sprite's aspect inside the area, placed by the pivot
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;  // 0 to 1
    bool fillClockwise = true;
    float pixelsPerUnitMultiplier = 1.0f;  // larger: thinner sliced borders

    // Resizes the element to the sprite's natural size (anchors joined at anchorMin).
    void SetNativeSize();

    static void Reflect(Fields<Image>& f);
};

}  // namespace dt

DT_ENUM_VALUES(dt::ImageType, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2});
DT_ENUM_VALUES(dt::FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2});
