// Turns laid-out UI elements into triangles in the render queue: images
// (simple, sliced, filled), texts and joysticks. Consecutive triangles with
// the same texture share one batch. Used by the UiSystem; kept apart so that
// the geometry can be tested without an engine.
#pragma once

#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace dt {

class Font;
class Image;
class Joystick;
class RenderQueue;
class Text;
struct Sprite;
struct Texture;

class UiPainter {
public:
    explicit UiPainter(RenderQueue& queue) : queue_(&queue) {}
    void SetQueue(RenderQueue& queue) { queue_ = &queue; }

    // matrix: own space → pixels (or world units when worldSpace).
    void PaintImage(const Image& image, const Mat4& matrix, const Rect& rect, float alpha, bool worldSpace);
    void PaintText(const Text& text, const Font& font, const Mat4& matrix, const Rect& rect, float alpha,
                   bool worldSpace);
    // In screen pixels; pixelsPerUnit converts the joystick's canvas sizes;
    // circle stands in for the sprites it lacks.
    void PaintJoystick(const Joystick& joystick, float pixelsPerUnit, const Sprite& circle);

    // One textured quad, corners lo and hi in own space.
    void Quad(const Mat4& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, const Color& c);

private:
    struct Glyph {
        Vec2 lo, hi, uvLo, uvHi;
    };
    struct Line {
        size_t begin, end;  // bytes of the text
        float width;
    };
    void Use(const Texture* texture, bool worldSpace, bool alphaMask, float outline = 0.0f);
    void Vertex(const Mat4& m, Vec2 p, Vec2 uv, const Color& c);
    void Simple(const Image& image, const Sprite* sprite, const Mat4& m, Rect r, const Color& c);
    void Sliced(const Image& image, const Sprite& sprite, const Mat4& m, const Rect& r, const Color& c);
    void Filled(const Image& image, const Sprite* sprite, const Mat4& m, Rect r, const Color& c);
    void Radial(const Mat4& m, const Rect& r, Vec2 uvLo, Vec2 uvHi, float amount, int origin, bool clockwise,
                const Color& c);
    void BreakLines(std::string_view text, const Font& font, float scale, float maxWidth, bool wrap);

    RenderQueue* queue_;
    std::vector<Line> lines_;
    std::vector<Glyph> glyphs_;
};

}  // namespace dt
