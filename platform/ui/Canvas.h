// The root of a UI tree. A screen canvas covers the screen: its area is the
// reference resolution scaled uniformly to the screen, so that the canvas
// keeps its aspect and matches the screen's width (match 0), height (1) or a
// blend of both. Its Transform is placed by the UI so that world positions
// under it are screen pixels (origin bottom left).
//
// A world canvas (health bars over enemies) sits in the 3D world where its
// Transform puts it; its area is its RectTransform's sizeDelta around the
// pivot, usually with a small scale such as 0.01.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

namespace dt {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
    int sortingOrder = 0;             // higher draws on top of lower

    // Screen pixels per canvas unit for a screen of the given size.
    float ScaleFor(Vec2 screenSize) const;
    bool worldSpace() const { return renderMode == RenderMode::WorldSpace; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<Canvas>& f);
};

}  // namespace dt

DT_ENUM_VALUES(dt::RenderMode, {"ScreenSpaceOverlay", 0}, {"WorldSpace", 1});
