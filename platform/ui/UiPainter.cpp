/*
 * Writes UI geometry as a plain triangle list into the queue's uiVertices, while uiBatches records
 * which run of vertices goes with which texture and mode. The Paint methods call Use to continue
 * or open a batch and then emit through Quad or Vertex, which count into the last batch and so
 * need Use to have run first. An image becomes one quad, up to nine, or a fan of triangles. A text
 * is broken into lines_, placed once into glyphs_, and emitted from there for its effect and again
 * for itself; both vectors are scratch space that the next text overwrites.
 */
#include "platform/ui/UiPainter.h"

#include "platform/render/RenderQueue.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"

namespace dt {

namespace {

// The next code point of UTF-8 text at i (advanced past it); '?' for bad bytes.
uint32_t Decode(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b = byte(i++);
    if (b < 0x80) return b;
    // The lead byte tells how many continuation bytes follow; a stray continuation byte (0x80 to
    // 0xBF) gives -1. The lead byte is already consumed here, so even a bad sequence moves i
    // forward and the callers' loops end.
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (more < 0 || i + static_cast<size_t>(more) > s.size()) return '?';
    // Keeps the payload bits of the lead byte. For 0xC3 0xA9, more is 1, the mask 0x1F leaves 3,
    // and (3 << 6) | 0x29 gives 0xE9.
    uint32_t cp = b & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        uint8_t c = byte(i);
        // The offending byte is not consumed, so it is decoded afresh as the start of the next
        // character.
        if ((c & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (c & 0x3F);
        ++i;
    }
    return cp;
}

// Each axis has its own fraction, so a point of the unit square maps into a texture rectangle even
// when its v runs downwards.
Vec2 Mix(Vec2 a, Vec2 b, Vec2 t) { return a + (b - a) * t; }

// The part of r that shows the sprite at its own aspect, placed by the pivot
// (the origin of r's space).
Rect Fit(Rect r, const Sprite* sprite) {
    if (!sprite || sprite->size.x <= 0 || sprite->size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = sprite->size.x / sprite->size.y;
    // r is relative to the pivot, so its lower left corner gives the pivot back as a fraction.
    // With x = -50 and width 200 the pivot is 0.25; a square sprite in a height of 100 gets width
    // 100 and x = -50 + 100 · 0.25 = -25, which is again a quarter of the width.
    Vec2 pivot(-r.x / r.width, -r.y / r.height);
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        float h = r.width / aspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

// The point at angle deg on the square [-1, 1]², seen from its centre.
Vec2 SquareEdge(float deg) {
    Vec2 d(std::cos(deg * math::kDeg2Rad), std::sin(deg * math::kDeg2Rad));
    // Dividing by the larger component pushes the unit direction out to the square's edge: 30° is
    // (0.87, 0.5) and becomes (1, 0.58). The two are never both zero.
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

// Width of the bytes from..to as a line of its own: the first character gets no kerning, since
// nothing stands before it.
float Measure(std::string_view text, size_t from, size_t to, const Font& font, float scale) {
    float w = 0;
    uint32_t prev = 0;
    for (size_t i = from; i < to;) {
        uint32_t cp = Decode(text, i);
        w += (font.Find(cp).advance + (prev ? font.Kerning(prev, cp) : 0.0f)) * scale;
        prev = cp;
    }
    return w;
}

}  // namespace

// ---- batches and vertices ----------------------------------------------------------

void UiPainter::Use(const Texture* texture, bool worldSpace, bool alphaMask, float outline) {
    auto& batches = queue_->uiBatches;
    uint32_t end = static_cast<uint32_t>(queue_->uiVertices.size());
    if (!batches.empty()) {
        UiBatch& last = batches.back();
        // Only the last batch may be continued, because joining an earlier one would change the
        // drawing order. It must also end exactly where the vertex list ends, since a batch is a
        // single unbroken range.
        if (last.texture == texture && last.worldSpace == worldSpace && last.alphaMask == alphaMask &&
            last.outline == outline && last.firstVertex + last.vertexCount == end)
            return;
    }
    UiBatch b;
    b.texture = texture;
    b.firstVertex = end;
    b.worldSpace = worldSpace;
    b.alphaMask = alphaMask;
    b.outline = outline;
    batches.push_back(b);
}

void UiPainter::Vertex(const Mat4& m, Vec2 p, Vec2 uv, const Color& c) {
    Vec4 w = m * Vec4(p, 0.0f, 1.0f);
    queue_->uiVertices.push_back({Vec3(w), uv, c});
    // The count has to follow every push, or Use would find a gap and open a new batch.
    queue_->uiBatches.back().vertexCount++;
}

void UiPainter::Quad(const Mat4& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, const Color& c) {
    // The corners as the matrix places them: lo + x·width + y·height.
    Vec3 origin(m * Vec4(lo, 0.0f, 1.0f));
    // The first two matrix columns are the images of the x and y axes, so scaling them gives the
    // quad's edges without transforming four corners. This holds for matrices without perspective.
    Vec3 across = Vec3(m[0]) * (hi.x - lo.x), up = Vec3(m[1]) * (hi.y - lo.y);
    UiVertex a{origin, uvLo, c}, b{origin + across, {uvHi.x, uvLo.y}, c};
    UiVertex d{origin + across + up, uvHi, c}, e{origin + up, {uvLo.x, uvHi.y}, c};
    auto& v = queue_->uiVertices;
    // Two triangles, a b d and a d e, sharing the diagonal; both run counter-clockwise unless the
    // matrix mirrors.
    v.push_back(a);
    v.push_back(b);
    v.push_back(d);
    v.push_back(a);
    v.push_back(d);
    v.push_back(e);
    queue_->uiBatches.back().vertexCount += 6;
}

// ---- images ----------------------------------------------------------------------------

void UiPainter::PaintImage(const Image& image, const Mat4& matrix, const Rect& rect, float alpha, bool worldSpace) {
    Color c = image.DrawColor();
    c.a *= alpha;
    // Leaving before Use keeps an invisible image from splitting the batch of its neighbours.
    if (c.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    const Sprite* sprite = image.sprite.get();
    // An image without a sprite goes into a batch with a null texture.
    Use(sprite ? sprite->texture.get() : nullptr, worldSpace, false);
    switch (image.imageType) {
        case ImageType::Simple:
            Simple(image, sprite, matrix, rect, c);
            break;
        case ImageType::Sliced:
            // Without borders nine pieces would show the same as one quad. Only Simple looks at
            // preserveAspect; a sliced image fills its whole area.
            if (sprite && sprite->border != Vec4(0.0f))
                Sliced(image, *sprite, matrix, rect, c);
            else
                Simple(image, sprite, matrix, rect, c);
            break;
        case ImageType::Filled:
            Filled(image, sprite, matrix, rect, c);
            break;
    }
}

void UiPainter::Simple(const Image& image, const Sprite* sprite, const Mat4& m, Rect r, const Color& c) {
    if (image.preserveAspect) r = Fit(r, sprite);
    Vec2 uvLo = sprite ? sprite->uvLowerLeft : Vec2(0.0f), uvHi = sprite ? sprite->uvUpperRight : Vec2(1.0f);
    Quad(m, r.min(), r.max(), uvLo, uvHi, c);
}

void UiPainter::Sliced(const Image& image, const Sprite& s, const Mat4& m, const Rect& r, const Color& c) {
    // A larger multiplier draws thinner borders. The texture fractions below still come from the
    // unscaled border, so the same part of the picture is shown at another size.
    Vec4 b = s.border / std::max(image.pixelsPerUnitMultiplier, 1e-3f);
    // Borders wider than the element shrink together.
    if (float k = b.x + b.z; k > r.width) b.x *= r.width / k, b.z *= r.width / k;
    // Bottom and top borders of 30 each in a height of 40 are both multiplied by 40/60 and become
    // 20, leaving no height for the middle row.
    if (float k = b.y + b.w; k > r.height) b.y *= r.height / k, b.w *= r.height / k;
    float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    // Where the borders cut the texture, as fractions of the natural size: a left border of 16 on
    // a sprite 64 wide cuts at 0.25.
    float fx[4] = {0, s.border.x / s.size.x, 1 - s.border.z / s.size.x, 1};
    float fy[4] = {0, s.border.y / s.size.y, 1 - s.border.w / s.size.y, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Leaves out pieces without area, such as the sides of a missing border or the middle
            // of a shrunken element.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Vec2 uvLo = Mix(s.uvLowerLeft, s.uvUpperRight, {fx[i], fy[j]});
            Vec2 uvHi = Mix(s.uvLowerLeft, s.uvUpperRight, {fx[i + 1], fy[j + 1]});
            Quad(m, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, uvLo, uvHi, c);
        }
}

void UiPainter::Filled(const Image& image, const Sprite* sprite, const Mat4& m, Rect r, const Color& c) {
    float amount = math::Clamp01(image.fillAmount);
    if (amount <= 0) return;
    // Fitting comes first, so that the amount is a share of the visible picture and not of the
    // empty space around it.
    if (image.preserveAspect) r = Fit(r, sprite);
    Vec2 uvLo = sprite ? sprite->uvLowerLeft : Vec2(0.0f), uvHi = sprite ? sprite->uvUpperRight : Vec2(1.0f);
    if (image.fillMethod == FillMethod::Radial360) {
        Radial(m, r, uvLo, uvHi, amount, image.fillOrigin, image.fillClockwise, c);
        return;
    }
    // The shown part as fractions of the area, from the origin's side.
    Vec2 lo(0.0f), hi(1.0f);
    int axis = image.fillMethod == FillMethod::Horizontal ? 0 : 1;
    // Origin 1 fills from the right or the top, any other value from the left or the bottom.
    if (image.fillOrigin == 1)
        lo[axis] = 1 - amount;
    else
        hi[axis] = amount;
    // Area and texture are cut at the same fractions, so the picture is uncovered and not
    // squeezed. An amount of 0.3 from origin 1 sets lo to 0.7 and shows the last 30% of both.
    Quad(m, r.min() + r.size() * lo, r.min() + r.size() * hi, Mix(uvLo, uvHi, lo), Mix(uvLo, uvHi, hi), c);
}

void UiPainter::Radial(const Mat4& m, const Rect& r, Vec2 uvLo, Vec2 uvHi, float amount, int origin, bool clockwise,
                       const Color& c) {
    // At a full turn the start and the end would be the same point, and a quad covers the area
    // with fewer triangles.
    if (amount >= 1) {
        Quad(m, r.min(), r.max(), uvLo, uvHi, c);
        return;
    }
    static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    // The mask keeps any origin inside the table's four entries.
    float start = kStart[origin & 3];
    float turn = clockwise ? -1.0f : 1.0f;
    float sweep = amount * 360.0f;
    // The outline of the wiped part on the square: start, the corners passed, end.
    Vec2 points[6];
    // Six points are enough: the start, at most four corners and the end.
    int n = 0;
    points[n++] = SquareEdge(start);
    float passed[4];
    int corners = 0;
    for (int k = 0; k < 4; ++k) {
        // Degrees from the start to corner k in the direction of the wipe. From the top (90)
        // clockwise, the 45° corner is 45 away and the 135° corner 315, so a quarter sweep of 90
        // passes only the first. Adding 720 keeps fmod's argument positive, as its result takes
        // the sign of the argument.
        float along = std::fmod((45.0f + 90.0f * k - start) * turn + 720.0f, 360.0f);
        if (along >= sweep) continue;
        // Insertion sort by distance: the loop meets the corners in counter-clockwise order from
        // 45°, but the outline needs them in the order the wipe passes them.
        int at = corners++;
        for (; at > 0 && passed[at - 1] > along; --at) passed[at] = passed[at - 1];
        passed[at] = along;
    }
    for (int k = 0; k < corners; ++k) points[n++] = SquareEdge(start + turn * passed[k]);
    points[n++] = SquareEdge(start + turn * sweep);

    Vec2 centre = r.center(), half = r.size() * 0.5f;
    // Stretches a point of the square onto the area and the texture alike. The angles are
    // therefore those of the square, and in an oblong area a wipe of one eighth from the top still
    // ends in a corner.
    auto corner = [&](Vec2 q) { return std::pair(centre + q * half, Mix(uvLo, uvHi, (q + Vec2(1.0f)) * 0.5f)); };
    auto [cp, cuv] = corner(Vec2(0.0f));
    for (int k = 0; k + 1 < n; ++k) {
        // Counter-clockwise triangles whichever way the wipe turns.
        auto [ap, auv] = corner(points[clockwise ? k + 1 : k]);
        auto [bp, buv] = corner(points[clockwise ? k : k + 1]);
        Vertex(m, cp, cuv, c);
        Vertex(m, ap, auv, c);
        Vertex(m, bp, buv, c);
    }
}

// ---- texts -------------------------------------------------------------------------

void UiPainter::BreakLines(std::string_view text, const Font& font, float scale, float maxWidth, bool wrap) {
    // There is always at least one line, and a '\n' at the end of the text adds an empty one.
    lines_.clear();
    size_t lineStart = 0, lastSpace = std::string_view::npos;
    float width = 0, widthAtSpace = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        size_t at = i;
        uint32_t cp = Decode(text, i);
        if (cp == '\n') {
            // The range stops before the '\n', so the break itself is neither measured nor drawn.
            lines_.push_back({lineStart, at, width});
            lineStart = i;
            width = 0;
            lastSpace = std::string_view::npos;
            prev = 0;
            continue;
        }
        float advance = (font.Find(cp).advance + (prev ? font.Kerning(prev, cp) : 0.0f)) * scale;
        // A space never starts a new line but may hang over the edge. The test at > lineStart
        // gives every line at least one character, even in an area narrower than that character.
        if (wrap && maxWidth > 0 && width + advance > maxWidth && at > lineStart && cp != ' ') {
            if (lastSpace != std::string_view::npos) {
                lines_.push_back({lineStart, lastSpace, widthAtSpace});
                // The space belongs to neither line. With 10 a character and a limit of 45, "ab
                // cde" overflows at 'd': the first line is "ab" with width 20, and the next begins
                // at 'c' with width 10 already used.
                lineStart = lastSpace + 1;
                width = Measure(text, lineStart, at, font, scale);
            } else {
                lines_.push_back({lineStart, at, width});  // a word wider than the area breaks anywhere
                lineStart = at;
                width = 0;
            }
            lastSpace = std::string_view::npos;
            advance = font.Find(cp).advance * scale;
        }
        if (cp == ' ') {
            lastSpace = at;
            // Taken before the space is added, so a line broken here is aligned by its visible
            // part.
            widthAtSpace = width;
        }
        width += advance;
        prev = cp;
    }
    lines_.push_back({lineStart, text.size(), width});
}

void UiPainter::PaintText(const Text& text, const Font& font, const Mat4& matrix, const Rect& rect, float alpha,
                          bool worldSpace) {
    Color c = text.DrawColor();
    c.a *= alpha;
    std::string_view s = text.text();
    if (c.a <= 0 || s.empty() || text.fontSize <= 0) return;
    // Font metrics and glyph boxes are in units of the baked size; this brings them to the wanted
    // size.
    float scale = static_cast<float>(text.fontSize) / Font::kBakeSize;
    BreakLines(s, font, scale, rect.width, text.wrap);

    float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * scale * text.lineSpacing;
    // Only the steps between lines include gap and spacing. With 50 for a line and steps of 60,
    // three lines are 50 + 2 · 60 = 170 high. BreakLines leaves at least one line, so size() - 1
    // cannot wrap around.
    float blockHeight = (font.ascent() - font.descent()) * scale + (lines_.size() - 1) * lineHeight;
    // Relies on TextAnchor listing its values row by row, three to a row: MiddleRight is 5, so
    // column 2 and row 1.
    int column = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
    float top = row == 0 ? rect.y + rect.height : row == 1 ? rect.center().y + blockHeight * 0.5f : rect.y + blockHeight;
    float baseline = top - font.ascent() * scale;

    glyphs_.clear();
    for (const Line& line : lines_) {
        float x = column == 0 ? rect.x : column == 1 ? rect.center().x - line.width * 0.5f : rect.x + rect.width - line.width;
        uint32_t prev = 0;
        for (size_t i = line.begin; i < line.end;) {
            uint32_t cp = Decode(s, i);
            const Font::Glyph& g = font.Find(cp);
            if (prev) x += font.Kerning(prev, cp) * scale;
            // Glyphs with an empty box, such as a space, only move the pen.
            if (g.boxMax.x > g.boxMin.x && g.boxMax.y > g.boxMin.y)
                glyphs_.push_back({Vec2(x, baseline) + g.boxMin * scale, Vec2(x, baseline) + g.boxMax * scale,
                                   g.uvLowerLeft, g.uvUpperRight});
            x += g.advance * scale;
            prev = cp;
        }
        baseline -= lineHeight;
    }

    auto emit = [&](Vec2 offset, const Color& color) {
        for (const Glyph& g : glyphs_) Quad(matrix, g.lo + offset, g.hi + offset, g.uvLo, g.uvHi, color);
    };
    Color e = text.effectColor;
    // The effect fades with the text: an effect alpha of 0.5 under a text at 0.5 is drawn at 0.25.
    e.a *= c.a;
    // The outline takes the larger axis of this distance and divides it by scale to get atlas
    // texels: 3 units at scale 0.5 are 6 texels, plus one for the soft edge, capped by the reach
    // of the distance channel.
    Vec2 d = text.effectDistance;
    if (text.effect == TextEffect::Outline && (d.x != 0 || d.y != 0)) {
        // One quad a glyph, grown by the outline, drawn from the atlas's distance
        // channel. Distances start at the half-covered texels; the glyph's soft
        // edge reaches a texel further, and so does its outline.
        float width = std::min(std::max(std::abs(d.x), std::abs(d.y)) / scale + 1.0f, Font::kOutlineReach - 1.0f);
        Use(&font.atlas(), worldSpace, true, width);
        Vec2 grow = Vec2(width + 1.0f) * scale;  // and a texel for the soft edge
        Vec2 uvGrow = Vec2(width + 1.0f) / Vec2(font.atlas().width, -font.atlas().height);  // atlas rows run down
        for (const Glyph& g : glyphs_) Quad(matrix, g.lo - grow, g.hi + grow, g.uvLo - uvGrow, g.uvHi + uvGrow, e);
    }
    Use(&font.atlas(), worldSpace, true);
    // Effects go in before the text so that they lie beneath it. A shadow shares the text's batch;
    // an outline has its own, because its width is part of the batch.
    if (text.effect == TextEffect::Shadow) emit(d, e);
    emit(Vec2(0.0f), c);
}

// ---- joysticks ------------------------------------------------------------------------

void UiPainter::PaintJoystick(const Joystick& joystick, float pixelsPerUnit, const Sprite& circle) {
    if (!joystick.held()) return;
    auto disc = [&](const Sprite* sprite, Vec2 centre, float radius, const Color& c) {
        const Sprite& s = sprite ? *sprite : circle;
        Use(s.texture.get(), false, false);
        // The radius is in canvas units but the centre is already in pixels, hence the identity
        // matrix below.
        Vec2 half(radius * pixelsPerUnit);
        Quad(Mat4(1.0f), centre - half, centre + half, s.uvLowerLeft, s.uvUpperRight, c);
    };
    // The background comes first so that the handle is drawn over it.
    disc(joystick.backgroundSprite.get(), joystick.baseCenter(), joystick.radius, joystick.backgroundColor);
    disc(joystick.handleSprite.get(), joystick.handleCenter(), joystick.handleRadius, joystick.handleColor);
}

}  // namespace dt
