// What other modules hand to the renderer each frame besides mesh renderers:
// UI triangles (screen space in pixels, origin bottom left, or world space for
// world-space canvases) and particle billboards. Producers fill the lists in
// their Render() moment; the renderer draws them and clears them.
#pragma once

#include "platform/math/Math.h"
#include "platform/render/Texture.h"

#include <vector>

namespace dt {

struct UiVertex {
    Vec3 position;  // pixels (z unused) or world units
    Vec2 uv;
    Color color;
};

struct UiBatch {
    const Texture* texture = nullptr;  // null: plain colour
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;  // a triangle list
    bool worldSpace = false;
    bool alphaMask = false;    // texture alpha is a coverage mask (text glyphs)
    // Above 0: the texture is a font atlas and the quads draw glyph outlines
    // this many atlas pixels wide, from its red channel: 1 on a glyph, falling
    // to 0 at kOutlineReach atlas pixels out (see Font).
    float outline = 0.0f;
    static constexpr float kOutlineReach = 12.0f;
};

struct Billboard {
    Vec3 position;
    float size = 1.0f;
    float rotation = 0.0f;  // degrees about the view axis
    Color color;
    const Texture* texture = nullptr;  // null: a soft round dot
};

class RenderQueue {
public:
    std::vector<UiVertex> uiVertices;
    std::vector<UiBatch> uiBatches;  // drawn in order, after the scene
    std::vector<Billboard> billboards;

    void Clear() {
        uiVertices.clear();
        uiBatches.clear();
        billboards.clear();
    }
    // True when a renderer will draw this frame; producers may skip work otherwise.
    bool drawing = false;

    static RenderQueue& Current();
};

}  // namespace dt
