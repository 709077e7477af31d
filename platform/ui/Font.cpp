#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace dt {

struct Font::Info {
    stbtt_fontinfo font;
    float scale = 1;  // font units → atlas pixels
};

namespace {
// Marks outside Latin-1 that game texts use: dashes, quotes, bullet, ellipsis, euro.
const int kExtra[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC};
constexpr int kExtraCount = static_cast<int>(std::size(kExtra));

// Every texel's distance to the nearest covered one (coverage at least half),
// in texels, counting a diagonal step as one: an outline of width w is then
// the glyph grown by w in every direction of the square around it, the
// chunky outline of the game's titles. Two passes of a chamfer transform.
std::vector<float> DistanceOut(const std::vector<uint8_t>& coverage, int w, int h) {
    const float far = 1e9f, diagonal = 1.0f;
    std::vector<float> d(coverage.size());
    for (size_t i = 0; i < coverage.size(); ++i) d[i] = coverage[i] >= 128 ? 0.0f : far;
    auto at = [&](int x, int y) -> float& { return d[static_cast<size_t>(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& v = at(x, y);
            if (x > 0) v = std::min(v, at(x - 1, y) + 1.0f);
            if (y > 0) {
                v = std::min(v, at(x, y - 1) + 1.0f);
                if (x > 0) v = std::min(v, at(x - 1, y - 1) + diagonal);
                if (x + 1 < w) v = std::min(v, at(x + 1, y - 1) + diagonal);
            }
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            float& v = at(x, y);
            if (x + 1 < w) v = std::min(v, at(x + 1, y) + 1.0f);
            if (y + 1 < h) {
                v = std::min(v, at(x, y + 1) + 1.0f);
                if (x + 1 < w) v = std::min(v, at(x + 1, y + 1) + diagonal);
                if (x > 0) v = std::min(v, at(x - 1, y + 1) + diagonal);
            }
        }
    return d;
}

Font::Glyph ToGlyph(const stbtt_packedchar& c, int w, int h) {
    Font::Glyph g;
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Atlas rows run from the top; the lower left corner is (x0, y1).
    g.uvLowerLeft = {c.x0 / fw, c.y1 / fh};
    g.uvUpperRight = {c.x1 / fw, c.y0 / fh};
    g.boxMin = {c.xoff, -c.yoff2};
    g.boxMax = {c.xoff2, -c.yoff};
    g.advance = c.xadvance;
    return g;
}
}  // namespace

Font::Font() : info_(std::make_unique<Info>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::FromFile(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the font \"" + file + "\"";
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const unsigned char* data = f->data_.data();
    if (f->data_.size() < 12 || !stbtt_InitFont(&f->info_->font, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        error = "\"" + file + "\" is not a TrueType font";
        return nullptr;
    }
    f->info_->scale = stbtt_ScaleForPixelHeight(&f->info_->font, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f->info_->font, &ascent, &descent, &gap);
    f->ascent_ = ascent * f->info_->scale;
    f->descent_ = descent * f->info_->scale;
    f->lineGap_ = gap * f->info_->scale;

    // Pack into the smallest atlas that holds every glyph.
    std::vector<stbtt_packedchar> ascii(95), latin(96), extra(kExtraCount);
    int extraPoints[kExtraCount];
    std::copy(std::begin(kExtra), std::end(kExtra), extraPoints);
    stbtt_pack_range ranges[3] = {};
    ranges[0] = {kBakeSize, 32, nullptr, 95, ascii.data(), 0, 0};
    ranges[1] = {kBakeSize, 160, nullptr, 96, latin.data(), 0, 0};
    ranges[2] = {kBakeSize, 0, extraPoints, kExtraCount, extra.data(), 0, 0};
    std::vector<uint8_t> coverage;
    int w = 1024, h = 512;
    for (;; h *= 2) {
        if (h > 4096) {
            error = "the glyphs of \"" + file + "\" do not fit a 1024 × 4096 atlas";
            return nullptr;
        }
        coverage.assign(static_cast<size_t>(w) * h, 0);
        stbtt_pack_context pack;
        // Room between glyphs for each one's outline, so none reaches a neighbour.
        const int padding = 2 * static_cast<int>(kOutlineReach) + 2;
        if (!stbtt_PackBegin(&pack, coverage.data(), w, h, 0, padding, nullptr)) continue;
        int ok = stbtt_PackFontRanges(&pack, data, 0, ranges, 3);
        stbtt_PackEnd(&pack);
        if (ok) break;
    }

    f->atlas_ = std::make_shared<Texture>();
    f->atlas_->width = w;
    f->atlas_->height = h;
    f->atlas_->pixels.resize(coverage.size() * 4);
    std::vector<float> distance = DistanceOut(coverage, w, h);
    for (size_t i = 0; i < coverage.size(); ++i) {
        uint8_t* px = &f->atlas_->pixels[i * 4];
        float near = std::clamp(1.0f - distance[i] / kOutlineReach, 0.0f, 1.0f);
        px[0] = static_cast<uint8_t>(std::lround(near * 255.0f));
        px[1] = px[2] = 255;
        px[3] = coverage[i];
    }
    f->latin_.assign(256, Glyph{});
    for (int i = 0; i < 95; ++i) f->latin_[32 + i] = ToGlyph(ascii[i], w, h);
    for (int i = 0; i < 96; ++i) f->latin_[160 + i] = ToGlyph(latin[i], w, h);
    for (int i = 0; i < kExtraCount; ++i) f->extra_.emplace_back(kExtra[i], ToGlyph(extra[i], w, h));

    // Kerning lookups are slow in stb; the pairs of plain ASCII texts are kept at hand.
    int index[95];
    for (int i = 0; i < 95; ++i) index[i] = stbtt_FindGlyphIndex(&f->info_->font, 32 + i);
    f->asciiKerning_.resize(95 * 95);
    for (int a = 0; a < 95; ++a)
        for (int b = 0; b < 95; ++b)
            f->asciiKerning_[a * 95 + b] = stbtt_GetGlyphKernAdvance(&f->info_->font, index[a], index[b]) * f->info_->scale;
    return f;
}

const Font::Glyph& Font::Find(uint32_t codepoint) const {
    if (codepoint < 256 && (codepoint >= 32 && (codepoint < 127 || codepoint >= 160))) return latin_[codepoint];
    for (auto& [cp, g] : extra_)
        if (cp == codepoint) return g;
    return latin_['?'];
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    if (left - 32 < 95 && right - 32 < 95) return asciiKerning_[(left - 32) * 95 + (right - 32)];
    return stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left), static_cast<int>(right)) * info_->scale;
}

std::shared_ptr<Font> AssetTraits<Font>::Load(const std::string& path, std::string& error) {
    std::string full = Assets::Resolve(path);
    if (full.empty()) {
        error = "font path \"" + path + "\" must stay inside assets/";
        return nullptr;
    }
    return Font::FromFile(full, error);
}

}  // namespace dt
