// A TrueType font rasterised once into a glyph atlas (the printable ASCII and
// Latin-1 characters and a few typographic marks) at a fixed size; texts
// scale the glyphs to their own size. The atlas's alpha is each glyph's
// coverage; its red channel is the distance out from the glyph's edge (1 on
// the glyph, falling to 0 at kOutlineReach atlas pixels), which draws an
// outline of any width up to that reach in one quad per glyph. Font fields in scene data name a .ttf
// file under assets/; texts without one use the bold rounded default font.
#pragma once

#include "platform/data/Assets.h"
#include "platform/math/Math.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dt {

class Font {
public:
    struct Glyph {
        Vec2 uvLowerLeft{0.0f}, uvUpperRight{0.0f};
        Vec2 boxMin{0.0f}, boxMax{0.0f};  // around the pen on the baseline, y up, atlas pixels
        float advance = 0;
    };

    static constexpr float kBakeSize = 96.0f;     // pixel height of the atlas glyphs
    static constexpr float kOutlineReach = UiBatch::kOutlineReach;  // atlas pixels of distance the red channel holds

    // Reads and rasterises a .ttf file (any path); null with an error.
    static std::shared_ptr<Font> FromFile(const std::string& file, std::string& error);
    ~Font();

    // The glyph of a code point; '?' for characters the atlas lacks.
    const Glyph& Find(uint32_t codepoint) const;
    float Kerning(uint32_t left, uint32_t right) const;  // atlas pixels
    float ascent() const { return ascent_; }              // above the baseline, atlas pixels
    float descent() const { return descent_; }            // below it, negative
    float lineGap() const { return lineGap_; }
    const Texture& atlas() const { return *atlas_; }

private:
    struct Info;
    Font();
    std::unique_ptr<Info> info_;
    std::vector<uint8_t> data_;
    std::shared_ptr<Texture> atlas_;
    std::vector<Glyph> latin_;  // code points 0 to 255
    std::vector<std::pair<uint32_t, Glyph>> extra_;
    std::vector<float> asciiKerning_;  // printable ASCII pairs, looked up once at load
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

template <>
struct AssetTraits<Font> {
    static constexpr const char* kind = "font";
    static std::shared_ptr<Font> Load(const std::string& path, std::string& error);
};

}  // namespace dt
