// A picture in memory (RGBA, 8 bits a channel, rows from the top). The GL
// backend uploads it when first drawn and again whenever version changes.
// As an asset it is a PNG file under assets/ ("textures/ice_crack.png").
#pragma once

#include "platform/data/Assets.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dt {

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
    bool filterLinear = true;
    bool repeat = false;
    uint32_t version = 1;  // bump after changing pixels

    // Owned by the GL backend; 0 until uploaded.
    mutable uint32_t gpuId = 0;
    mutable uint32_t gpuVersion = 0;

    Texture() = default;
    // A copy gets a GPU texture of its own when first drawn.
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    ~Texture();
};

template <>
struct AssetTraits<Texture> {
    static constexpr const char* kind = "texture";
    static std::shared_ptr<Texture> Load(const std::string& path, std::string& error);
};

}  // namespace dt
