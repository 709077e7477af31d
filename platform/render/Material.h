// How a surface looks: colour, an optional texture, emission, opacity, and
// the cheap ice look (a fresnel rim and an optional crack texture). A material
// is an asset, a JSON file under assets/materials/:
//
//   {"color": "#7fd6ff", "opacity": 0.55, "texture": "textures/grid.png",
//    "emission": "#000000", "specular": 0.6, "shininess": 40, "unlit": false,
//    "ice": {"rimColor": "#ffffff", "rimPower": 2.5, "rimStrength": 0.9,
//            "crackTexture": "textures/ice_crack.png", "crackAmount": 1}}
//
// Renderers share loaded materials; Clone() before changing one for a single
// object, or swap the renderer's material for another asset.
#pragma once

#include "platform/data/Assets.h"
#include "platform/math/Math.h"
#include "platform/render/CreationOrder.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace dt {

struct Material {
    Color color;                  // multiplied with the texture and the renderer's colour
    Asset<Texture> texture;       // none: plain colour
    Color emission{0, 0, 0, 1};   // added after lighting, rgb
    float opacity = 1.0f;         // below 1: drawn blended, after the opaque scene
    float specular = 0.0f;        // strength of the light's highlight
    float shininess = 32.0f;
    bool unlit = false;           // colour as is, no light, no shadow

    bool ice = false;             // the ice look is on
    Color rimColor{1, 1, 1, 1};
    float rimPower = 2.5f;        // higher: a thinner rim
    float rimStrength = 0.0f;
    Asset<Texture> crackTexture;  // its alpha marks the cracks
    float crackAmount = 0.0f;     // 0 none … 1 every crack of the texture

    std::string path;             // the file it came from, empty when made in code
    CreationOrder order;          // where its surfaces come in the draw order (a clone gets its own)

    bool transparent() const { return opacity < 0.999f; }
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    // The materials read from files that still live, in the order they were
    // read, and how many reads there have been: the renderer gets their
    // programs ready before they are first drawn (main thread, as loads).
    static const std::vector<std::weak_ptr<const Material>>& Loaded();
    static uint64_t LoadCount();
};

template <>
struct AssetTraits<Material> {
    static constexpr const char* kind = "material";
    static std::shared_ptr<Material> Load(const std::string& path, std::string& error);
};

}  // namespace dt
