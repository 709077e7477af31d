/*
 * Makes sprites from PNG files, JSON descriptions and shapes drawn in code, with Load choosing the
 * source by the path. A shape starts as a ShapeSpec, finds its entry in kShapes, and is painted by
 * handing signed distance functions to a Raster, whose pixels become the texture. PaintAhead can
 * do this work early on a worker; PaintShape then takes the result only if it was painted from an
 * equal spec, and otherwise paints on the spot. Failures come back as a null sprite with the
 * reason in error.
 */
#include "platform/ui/Sprite.h"

#include "platform/data/JsonText.h"
#include "platform/data/ParsedFiles.h"
#include "platform/data/PreparedAssets.h"
#include "platform/data/Registry.h"

#include <algorithm>
#include <functional>

namespace dt {

namespace {

// ---- drawn shapes: signed distances in pixels (negative inside), y up ----------

float SdBox(Vec2 p, Vec2 half, float radius) {
    // Shrinking the box by radius and subtracting it again at the end rounds the corners. With
    // half (10, 5), radius 2 and p (13, 0), q is (5, -3) and the result 5 - 2 = 3, the gap from 10
    // to 13.
    Vec2 q = glm::abs(p) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// The clamp holds the nearest point between the two ends, so subtracting a radius from the result
// gives a bar with round caps. The ends must differ, because their squared distance is the
// divisor.
float SdSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    float h = math::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h);
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// The edges give only an unsigned distance; the sign comes from the side of each edge p lies on.
// Accepting all three sides positive or all three negative lets the corners be listed in either
// turning direction.
float SdTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d = std::min({SdSegment(p, a, b), SdSegment(p, b, c), SdSegment(p, c, a)});
    float s0 = Cross(b - a, p - a), s1 = Cross(c - b, p - b), s2 = Cross(a - c, p - c);
    bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    return inside ? -d : d;
}

// An arc of the circle of radius r around the origin from angle a0 to a1
// (degrees, counter-clockwise), with round caps, t thick.
float SdArc(Vec2 p, float r, float a0, float a1, float t) {
    // atan2 gives -180 to 180, so the angle is raised until it is at least a0. For an arc from 90
    // to 360, -45 becomes 315 and lies on the arc, while 45 becomes 405 and falls in the gap.
    float angle = std::atan2(p.y, p.x) * math::kRad2Deg;
    while (angle < a0) angle += 360.0f;
    if (angle <= a1) return std::abs(glm::length(p) - r) - t * 0.5f;
    auto at = [r](float deg) { return Vec2(std::cos(deg * math::kDeg2Rad), std::sin(deg * math::kDeg2Rad)) * r; };
    // In the gap the nearest part of the arc is one of its two ends, and measuring to those points
    // makes the caps round.
    return std::min(glm::length(p - at(a0)), glm::length(p - at(a1))) - t * 0.5f;
}

// Layers painted over each other with one pixel of anti-aliasing; transparent
// pixels keep the colour of the first layer so filtering shows no dark fringe.
class Raster {
public:
    // The picture starts fully transparent. The product w * h is an int, which the limit of 4096
    // per side in ReadShapeSpec keeps well within range.
    Raster(int w, int h) : w_(w), h_(h), rgba_(static_cast<size_t>(w * h) * 4, 0.0f) {}

    // The distance never says more than the way to the shape's edge (every
    // shape's does so), so a tile whose centre is farther than its own half
    // diagonal from the edge lies wholly outside, or wholly inside, and its
    // pixels need no distance of their own.
    void Paint(const Color& c, const std::function<float(Vec2)>& distance) {
        for (int ty = 0; ty < h_; ty += kTile)
            for (int tx = 0; tx < w_; tx += kTile) {
                const int xEnd = std::min(tx + kTile, w_), yEnd = std::min(ty + kTile, h_);
                // Tile rows count down from the top while shapes use y up from the middle, hence
                // the reversed sign for y, as in PixelCentre.
                const Vec2 centre(0.5f * (tx + xEnd) - w_ * 0.5f, h_ * 0.5f - 0.5f * (ty + yEnd));
                // The extra half pixel covers the soft edge, which reaches that far to each side
                // of the outline. A full 8 by 8 tile gives about 5.66 + 0.5 = 6.16.
                const float reach = 0.5f * glm::length(Vec2(xEnd - tx, yEnd - ty)) + 0.5f;
                const float atCentre = distance(centre);
                const bool outside = atCentre > reach, inside = atCentre < -reach;
                for (int y = ty; y < yEnd; ++y)
                    for (int x = tx; x < xEnd; ++x) {
                        float* px = &rgba_[static_cast<size_t>(y * w_ + x) * 4];
                        // Runs for outside tiles too, which is why they are still walked: the
                        // first layer's colour must reach every pixel, even where its alpha stays
                        // 0.
                        if (first_) px[0] = c.r, px[1] = c.g, px[2] = c.b;
                        // Blend reaches full coverage at -0.5, so passing that value for an inside
                        // tile gives the same pixel as its real distance would.
                        if (!outside) Blend(px, c, inside ? -0.5f : distance(PixelCentre(x, y)));
                    }
            }
        first_ = false;
    }

    std::shared_ptr<Texture> ToTexture() const {
        auto t = std::make_shared<Texture>();
        t->width = w_;
        t->height = h_;
        // Rows keep the order of the raster, the top row of the picture first.
        t->pixels.resize(rgba_.size());
        for (size_t i = 0; i < rgba_.size(); ++i)
            t->pixels[i] = static_cast<uint8_t>(math::Clamp01(rgba_[i]) * 255.0f + 0.5f);  // rounded, without a call
        return t;
    }

private:
    static constexpr int kTile = 8;

    // Pixel centres with the origin at the centre of the picture, y up.
    Vec2 PixelCentre(int x, int y) const { return {x + 0.5f - w_ * 0.5f, h_ * 0.5f - (y + 0.5f)}; }

    // Coverage falls from 1 at half a pixel inside, through 0.5 on the edge, to 0 at half a pixel
    // outside. Colours are not premultiplied, so they are weighted by each layer's share of the
    // new alpha: a half covered opaque colour over an opaque pixel gives a 0.5, outA 1 and keep
    // 0.5.
    static void Blend(float* px, const Color& c, float distance) {
        float a = math::Clamp01(0.5f - distance) * c.a;
        float outA = a + px[3] * (1.0f - a);
        // With no alpha at all the division is skipped, and the pixel keeps the colour the first
        // layer laid down.
        if (outA > 0) {
            float keep = px[3] * (1.0f - a) / outA;
            px[0] = c.r * (a / outA) + px[0] * keep;
            px[1] = c.g * (a / outA) + px[1] * keep;
            px[2] = c.b * (a / outA) + px[2] * keep;
        }
        px[3] = outA;
    }

    int w_, h_;
    // Red, green, blue and alpha for each pixel, kept as floats so that stacked layers are rounded
    // only once, in ToTexture.
    std::vector<float> rgba_;
    bool first_ = true;
};

// A shape that can be asked for by name. Sizes arrive in pixels; where a shape uses radius or
// thickness, a negative value selects a default in proportion to the picture.
struct ShapeInfo {
    const char* name;
    // Paints the shape; returns the border (canvas units) kept when sliced.
    float (*draw)(Raster& r, Vec2 size, float radius, float thickness, const Color& c);
};

// FromShape searches this table by name. A new entry must also be added by hand to the text in
// ShapeNames, which error messages show. Most shapes scale with the shorter side, so a picture
// that is not square leaves empty space along its longer side.
const ShapeInfo kShapes[] = {
    {"RoundedRect",
     [](Raster& r, Vec2 s, float radius, float, const Color& c) {
         // For 100 by 60 the default is 18. The cap on the next line is 29, half the shorter side
         // less the margin, beyond which the corners would no longer fit the box.
         float rad = radius >= 0 ? radius : std::min(s.x, s.y) * 0.3f;
         rad = std::min(rad, std::min(s.x, s.y) * 0.5f - 1.0f);
         // The box is one pixel smaller on each side, which leaves room for the soft edge inside
         // the picture.
         r.Paint(c, [&](Vec2 p) { return SdBox(p, s * 0.5f - Vec2(1.0f), rad); });
         // The border takes in the corner and the one pixel margin, so slicing stretches only
         // straight edges.
         return rad + 1.0f;
     }},
    {"Pill",
     [](Raster& r, Vec2 s, float, float, const Color& c) {
         // The largest radius that fits makes the short ends half circles: 100 by 40 gives radius
         // 19 and border 20.
         float rad = std::min(s.x, s.y) * 0.5f - 1.0f;
         r.Paint(c, [&](Vec2 p) { return SdBox(p, s * 0.5f - Vec2(1.0f), rad); });
         return rad + 1.0f;
     }},
    {"Circle",
     [](Raster& r, Vec2 s, float, float, const Color& c) {
         float rad = std::min(s.x, s.y) * 0.5f - 1.0f;
         r.Paint(c, [&](Vec2 p) { return glm::length(p) - rad; });
         return 0.0f;
     }},
    {"Ring",
     [](Raster& r, Vec2 s, float, float thickness, const Color& c) {
         float rad = std::min(s.x, s.y) * 0.5f - 1.0f;
         float t = thickness >= 0 ? thickness : rad * 0.18f;
         // The middle of the band sits half a thickness inside rad, so the band grows inward and
         // never past the margin. At 100 by 100, rad is 49 and t 8.82, so it runs from 40.18 to
         // 49.
         r.Paint(c, [&](Vec2 p) { return std::abs(glm::length(p) - (rad - t * 0.5f)) - t * 0.5f; });
         return 0.0f;
     }},
    {"Coin",
     [](Raster& r, Vec2 s, float, float, const Color& c) {
         float rad = std::min(s.x, s.y) * 0.5f - 1.0f;
         // Darkens the colour but keeps its alpha.
         auto shade = [&c](float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; };
         // Painted from back to front: a dark rim, the lighter face, a thin ring from 0.615 to
         // 0.705 of the radius, and an upright bar of shine in the middle.
         r.Paint(shade(0.78f), [&](Vec2 p) { return glm::length(p) - rad; });
         r.Paint(c, [&](Vec2 p) { return glm::length(p) - rad * 0.84f; });
         r.Paint(shade(0.86f), [&](Vec2 p) { return std::abs(glm::length(p) - rad * 0.66f) - rad * 0.045f; });
         // Each channel is capped at 1, since scaling and lifting a bright colour would overshoot.
         Color shine{std::min(1.0f, c.r * 1.1f + 0.15f), std::min(1.0f, c.g * 1.1f + 0.15f),
                     std::min(1.0f, c.b * 1.1f + 0.4f), c.a};
         r.Paint(shine, [&](Vec2 p) { return SdBox(p, Vec2(rad * 0.11f, rad * 0.36f), rad * 0.1f); });
         return 0.0f;
     }},
    {"Play",
     [](Raster& r, Vec2 s, float, float, const Color& c) {
         float k = std::min(s.x, s.y), round = k * 0.06f;
         Vec2 a(-0.2f * k, -0.29f * k), b(-0.2f * k, 0.29f * k), tip(0.31f * k, 0.0f);
         // Subtracting round grows the triangle on all sides and rounds its corners, so the tip
         // lies at 0.31k but the drawing reaches 0.37k.
         r.Paint(c, [&](Vec2 p) { return SdTriangle(p, a, b, tip) - round; });
         return 0.0f;
     }},
    {"Replay",
     [](Raster& r, Vec2 s, float, float thickness, const Color& c) {
         float k = std::min(s.x, s.y), rad = k * 0.3f;
         float t = thickness >= 0 ? thickness : k * 0.1f;
         // Three quarters of a circle, clockwise from the right round to the top,
         // where the arrow head points on.
         Vec2 head(0.0f, rad);
         r.Paint(c, [&](Vec2 p) {
             float arc = SdArc(p, rad, 90.0f, 360.0f, t);
             // The arrow head is 3t high and 1.8t long and has the arc's upper end at the middle
             // of its base. With k 100, t is 10, the base runs from y 15 to 45 at x 0, and the tip
             // is at (18, 30).
             float arrow = SdTriangle(p, head + Vec2(0.0f, t * 1.5f), head - Vec2(0.0f, t * 1.5f),
                                      head + Vec2(t * 1.8f, 0.0f)) - k * 0.01f;
             return std::min(arc, arrow);
         });
         return 0.0f;
     }},
    {"Key",
     [](Raster& r, Vec2 s, float, float, const Color& c) {
         float k = std::min(s.x, s.y);
         Vec2 bow(-0.22f * k, 0.0f);
         r.Paint(c, [&](Vec2 p) {
             float ring = std::abs(glm::length(p - bow) - 0.15f * k) - 0.06f * k;
             // The shaft starts at -0.10k, within the ring's band from -0.13k to -0.01k, so the
             // two join without a gap.
             float shaft = SdBox(p - Vec2(0.14f * k, 0.0f), Vec2(0.24f * k, 0.05f * k), 0.02f * k);
             float tooth1 = SdBox(p - Vec2(0.31f * k, -0.09f * k), Vec2(0.045f * k, 0.08f * k), 0.015f * k);
             float tooth2 = SdBox(p - Vec2(0.17f * k, -0.075f * k), Vec2(0.04f * k, 0.06f * k), 0.015f * k);
             // The smallest of several distances is their union; painting it as one layer avoids
             // seams where translucent parts overlap.
             return std::min({ring, shaft, tooth1, tooth2});
         });
         return 0.0f;
     }},
    // A hand pointing up, white with a dark rim so that it reads over any ground.
    {"Hand",
     [](Raster& r, Vec2 s, float, float, const Color& c) {
         float k = std::min(s.x, s.y);
         // One outline serves both layers below, so the rim follows the hand when a part is moved.
         auto hand = [k](Vec2 p) {
             float finger = SdSegment(p, Vec2(-0.07f, 0.0f) * k, Vec2(-0.07f, 0.3f) * k) - 0.07f * k;
             float palm = SdBox(p - Vec2(0.03f, -0.14f) * k, Vec2(0.17f, 0.15f) * k, 0.08f * k);
             float knuckles = std::min({SdSegment(p, Vec2(0.05f, -0.04f) * k, Vec2(0.05f, 0.04f) * k) - 0.06f * k,
                                        SdSegment(p, Vec2(0.14f, -0.06f) * k, Vec2(0.14f, 0.01f) * k) - 0.055f * k});
             float thumb = SdSegment(p, Vec2(-0.1f, -0.16f) * k, Vec2(-0.21f, -0.04f) * k) - 0.055f * k;
             float cuff = SdBox(p - Vec2(0.03f, -0.36f) * k, Vec2(0.15f, 0.06f) * k, 0.03f * k);
             return std::min({finger, palm, knuckles, thumb, cuff});
         };
         // The rim is the same hand grown by 0.035k and must be painted first, so that only its
         // outer band shows. It takes just the alpha from c.
         r.Paint(Color{0.11f, 0.23f, 0.36f, c.a}, [&](Vec2 p) { return hand(p) - 0.035f * k; });
         r.Paint(c, hand);
         return 0.0f;
     }},
    // An arrow pointing right.
    {"Arrow",
     [](Raster& r, Vec2 s, float, float, const Color& c) {
         float k = std::min(s.x, s.y);
         r.Paint(c, [&](Vec2 p) {
             // The shaft ends at 0.06k, past the head's base at 0.02k, so the parts overlap.
             float shaft = SdBox(p - Vec2(-0.14f, 0.0f) * k, Vec2(0.2f, 0.08f) * k, 0.03f * k);
             float head = SdTriangle(p, Vec2(0.02f, 0.22f) * k, Vec2(0.02f, -0.22f) * k, Vec2(0.36f, 0.0f) * k) -
                          0.03f * k;
             return std::min(shaft, head);
         });
         return 0.0f;
     }},
    // A little dinosaur seen from the side, facing right; its eye is dark.
    {"Dino",
     [](Raster& r, Vec2 s, float, float, const Color& c) {
         float k = std::min(s.x, s.y);
         // This is a low estimate, not the exact distance: scaling by the smaller radius keeps it
         // from overstating, as the tile test in Paint requires. With radii (10, 5) and p (20, 0)
         // it gives 5 where the true distance is 10.
         auto ellipse = [](Vec2 p, Vec2 radii) { return (glm::length(p / radii) - 1.0f) * std::min(radii.x, radii.y); };
         r.Paint(c, [&](Vec2 p) {
             float body = ellipse(p - Vec2(-0.06f, -0.06f) * k, Vec2(0.25f, 0.15f) * k);
             float neck = SdSegment(p, Vec2(0.1f, 0.0f) * k, Vec2(0.2f, 0.2f) * k) - 0.075f * k;
             float head = SdBox(p - Vec2(0.27f, 0.24f) * k, Vec2(0.13f, 0.075f) * k, 0.06f * k);
             float tail = SdSegment(p, Vec2(-0.25f, -0.04f) * k, Vec2(-0.44f, 0.06f) * k) - 0.045f * k;
             float legs = std::min(SdBox(p - Vec2(-0.16f, -0.25f) * k, Vec2(0.05f, 0.1f) * k, 0.03f * k),
                                   SdBox(p - Vec2(0.06f, -0.25f) * k, Vec2(0.05f, 0.1f) * k, 0.03f * k));
             float spikes = std::min({SdTriangle(p, Vec2(-0.22f, 0.06f) * k, Vec2(-0.14f, 0.08f) * k, Vec2(-0.2f, 0.16f) * k),
                                      SdTriangle(p, Vec2(-0.1f, 0.09f) * k, Vec2(-0.02f, 0.09f) * k, Vec2(-0.07f, 0.19f) * k),
                                      SdTriangle(p, Vec2(0.02f, 0.07f) * k, Vec2(0.1f, 0.05f) * k, Vec2(0.07f, 0.15f) * k)});
             return std::min({body, neck, head, tail, legs, spikes});
         });
         // A second layer, because the eye has its own colour; it must follow the body, which
         // would otherwise cover it.
         r.Paint(Color{0.11f, 0.23f, 0.36f, c.a}, [&](Vec2 p) { return glm::length(p - Vec2(0.31f, 0.27f) * k) - 0.025f * k; });
         return 0.0f;
     }},
};

// The colour of a Coin when none is given, for both builtin paths and descriptions.
const Color kGold = Color::FromHex(0xFFC21E);
const std::string kBuiltin = "builtin/";

// PNG files come through the renderer's texture assets, shared with materials.
std::shared_ptr<Sprite> LoadPng(const std::string& path, float pixelsPerUnit, std::string& error) {
    std::shared_ptr<Texture> t = Assets::Load<Texture>(path, error);
    return t ? Sprite::FromTexture(std::move(t), pixelsPerUnit) : nullptr;
}

bool EndsWith(const std::string& s, const char* end) {
    size_t n = std::char_traits<char>::length(end);
    // The length is tested first, since s.size() - n would wrap around for a shorter string.
    return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

const char* const kDescriptionKeys[] = {"file", "shape", "border", "pixelsPerUnit", "filter",
                                        "size", "radius",  "thickness", "color"};

// Returns false so that a bool reader can report and leave in one statement.
bool Fail(const std::string& path, const char* key, const std::string& what, std::string& error) {
    error = path + ": /" + key + ": " + what;
    return false;
}

bool HasOnlyDescriptionKeys(const std::string& path, const Json& j, std::string& error) {
    for (auto& [key, value] : j.items())
        if (std::find(std::begin(kDescriptionKeys), std::end(kDescriptionKeys), key) == std::end(kDescriptionKeys))
            return Fail(path, key.c_str(), "unknown key", error);
    return true;
}

// An absent key counts as success and leaves out at its default; only a value of the wrong type
// fails.
bool ReadNumber(const Json& j, const char* key, float& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_number()) return false;
    out = j[key].get<float>();
    return true;
}

// The shape that a description {"shape": …, "size": …} asks for.
bool ReadShapeSpec(const std::string& path, const Json& j, ShapeSpec& spec, std::string& error) {
    // The "shape" key must exist, which LoadDescription and NamesShape both test, because reading
    // a missing key of a const Json is undefined. Whether the name is a known shape is left to
    // FromShape.
    if (!j["shape"].is_string()) return Fail(path, "shape", std::string("expected one of ") + Sprite::ShapeNames(), error);
    spec.shape = j["shape"].get<std::string>();
    if (j.contains("size")) {
        const Json& s = j["size"];
        // One whole number makes a square; 64 means 64 by 64.
        if (FitsInt(s))
            spec.width = spec.height = s.get<int>();
        else if (s.is_array() && s.size() == 2 && FitsInt(s[0]) && FitsInt(s[1]))
            spec.width = s[0].get<int>(), spec.height = s[1].get<int>();
        else
            return Fail(path, "size", "expected a size in pixels, n or [w, h]", error);
        // At 2 pixels the radius left after the margin is just 0, and anything smaller would make
        // it negative.
        if (spec.width < 2 || spec.height < 2 || spec.width > 4096 || spec.height > 4096)
            return Fail(path, "size", "each side must be 2 to 4096 pixels", error);
    }
    if (!ReadNumber(j, "radius", spec.radius)) return Fail(path, "radius", "expected a number", error);
    if (!ReadNumber(j, "thickness", spec.thickness)) return Fail(path, "thickness", "expected a number", error);
    // The default depends on the shape and must be set before "color" is read, which then replaces
    // it.
    spec.color = spec.shape == "Coin" ? kGold : Color{};
    if (j.contains("color")) {
        std::string err;  // read on the worker pool too: no scene to load into
        if (!FieldCodec<Color>::Parse(spec.color, j["color"], err)) return Fail(path, "color", err, error);
    }
    return true;
}

// The path must begin with the builtin prefix, as both callers have checked: "builtin/Coin" gives
// "Coin".
ShapeSpec BuiltinSpec(const std::string& path) {
    ShapeSpec spec;
    spec.shape = path.substr(kBuiltin.size());
    if (spec.shape == "Coin") spec.color = kGold;
    return spec;
}

// A shape painted ahead on a worker, with what it was painted from.
struct PaintedAhead {
    // Kept beside the sprite so that PaintShape can tell whether the load asks for the same
    // picture.
    ShapeSpec spec;
    std::shared_ptr<Sprite> sprite;
};

bool IsShape(const std::string& name) {
    return std::any_of(std::begin(kShapes), std::end(kShapes), [&](const ShapeInfo& info) { return name == info.name; });
}

// With a document, it must be a description with a "shape" key; without one, only a builtin path
// with a known shape qualifies. PNG sprites are therefore not painted ahead.
bool NamesShape(const std::string& name, const Json* doc) {
    if (doc) return doc->is_object() && doc->contains("shape") && EndsWith(name, ".json");
    return name.rfind(kBuiltin, 0) == 0 && IsShape(name.substr(kBuiltin.size()));
}

// Errors found here are dropped and give null; the ordinary load goes through the same checks and
// reports them.
std::shared_ptr<void> PaintAhead(const std::string& name, const std::string&, const Json* doc) {
    auto ahead = std::make_shared<PaintedAhead>();
    std::string error;
    if (!doc)
        ahead->spec = BuiltinSpec(name);
    else if (!HasOnlyDescriptionKeys(name, *doc, error) || !ReadShapeSpec(name, *doc, ahead->spec, error))
        return nullptr;
    ahead->sprite = Sprite::FromShape(ahead->spec, error);
    return ahead->sprite ? ahead : nullptr;
}

// The comma expression registers the pair during static initialisation and yields true for the
// constant.
const bool kRegistered = (PreparedAssets::Register({AssetTraits<Sprite>::kind, &NamesShape, &PaintAhead}), true);

// The shape of the sprite asset at path: painted ahead from the same
// description, or now.
std::shared_ptr<Sprite> PaintShape(const std::string& path, const ShapeSpec& spec, std::string& error) {
    auto ahead = PreparedAssets::Take<PaintedAhead>(AssetTraits<Sprite>::kind, path);
    // A differing spec means that the prepared picture is not the one wanted, so it is passed over
    // and the shape painted anew.
    if (ahead && ahead->spec == spec) return ahead->sprite;
    return Sprite::FromShape(spec, error);
}

// A sprite description file: {"file": …, "border": …} or {"shape": …, "size": …}.
std::shared_ptr<Sprite> LoadDescription(const std::string& path, std::string& error) {
    std::string text;
    if (!Assets::ReadText(path, text, error)) return nullptr;
    std::shared_ptr<const Json> parsed = ParsedFiles::Find(path, text);  // prefetched with the scene
    // Parsing without exceptions turns bad text into a discarded value, which the next test
    // catches.
    if (!parsed) parsed = std::make_shared<const Json>(Json::parse(text, nullptr, false));
    const Json& j = *parsed;
    if (j.is_discarded() || !j.is_object()) {
        error = path + ": expected a JSON object";
        return nullptr;
    }
    auto fail = [&](const char* key, const std::string& what) {
        Fail(path, key, what, error);
        return nullptr;
    };
    if (!HasOnlyDescriptionKeys(path, j, error)) return nullptr;
    std::shared_ptr<Sprite> sprite;
    // If both keys are present "shape" wins, and "file", "border", "filter" and "pixelsPerUnit"
    // are accepted but not read.
    if (j.contains("shape")) {
        ShapeSpec spec;
        if (!ReadShapeSpec(path, j, spec, error)) return nullptr;
        std::string err;
        sprite = PaintShape(path, spec, err);
        if (!sprite) return fail("shape", err);
    } else if (j.contains("file")) {
        float ppu = 1.0f;
        // Zero must be refused because the size and the border are divided by this number.
        if (!ReadNumber(j, "pixelsPerUnit", ppu) || ppu <= 0) return fail("pixelsPerUnit", "expected a number above 0");
        if (!j["file"].is_string() || !EndsWith(j["file"].get<std::string>(), ".png"))
            return fail("file", "expected the path of a PNG file under assets/");
        sprite = LoadPng(j["file"].get<std::string>(), ppu, error);
        // The new message is built in full before it replaces error, so passing the same string in
        // and out keeps the loader's reason.
        if (!sprite) return fail("file", error);
        if (j.contains("filter")) {
            const Json& f = j["filter"];
            if (f != "linear" && f != "point") return fail("filter", "expected \"linear\" or \"point\"");
            // The filter is a property of the texture, not of the sprite.
            sprite->texture->filterLinear = f == "linear";
        }
        if (j.contains("border")) {
            const Json& b = j["border"];
            if (!b.is_array() || b.size() != 4 || !std::all_of(b.begin(), b.end(), [](const Json& v) { return v.is_number(); }))
                return fail("border", "expected [left, bottom, right, top] in pixels");
            // Pixels become the same units as the sprite's size: a border of 20 at 2 pixels per
            // unit is stored as 10.
            sprite->border = Vec4(b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()) / ppu;
        }
    } else {
        // The sprite is still null here, so the return below reports the failure.
        error = path + ": a sprite description needs \"file\" or \"shape\"";
    }
    return sprite;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    // The size must be read before the texture is moved away on the next line. A 200 by 100
    // texture at 2 pixels per unit measures 100 by 50.
    s->size = Vec2(static_cast<float>(texture->width), static_cast<float>(texture->height)) / pixelsPerUnit;
    s->texture = std::move(texture);
    return s;
}

std::shared_ptr<Sprite> Sprite::FromShape(const ShapeSpec& spec, std::string& error) {
    for (const ShapeInfo& info : kShapes) {
        if (spec.shape != info.name) continue;
        Raster r(spec.width, spec.height);
        Vec2 size(static_cast<float>(spec.width), static_cast<float>(spec.height));
        float border = info.draw(r, size, spec.radius, spec.thickness, spec.color);
        auto s = FromTexture(r.ToTexture());
        // The same border applies to all four sides; shapes that are not meant for slicing return
        // 0.
        s->border = Vec4(border);
        return s;
    }
    error = "unknown shape \"" + spec.shape + "\"; one of " + ShapeNames();
    return nullptr;
}

const char* Sprite::ShapeNames() { return "RoundedRect Pill Circle Ring Coin Play Replay Key Hand Arrow Dino"; }

std::shared_ptr<Sprite> AssetTraits<Sprite>::Load(const std::string& path, std::string& error) {
    // The builtin prefix is tested before the endings, so such a path is never looked up as a
    // file; an unknown name fails in FromShape, which lists the valid ones.
    if (path.rfind(kBuiltin, 0) == 0) return PaintShape(path, BuiltinSpec(path), error);
    if (EndsWith(path, ".png")) return LoadPng(path, 1.0f, error);
    if (EndsWith(path, ".json")) return LoadDescription(path, error);
    error = "a sprite is a .png file, a .json description or builtin/<shape>";
    return nullptr;
}

}  // namespace dt
