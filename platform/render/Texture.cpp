/*
 * Copies pictures without their GPU ids, and passes a texture's own id to GpuRelease when it is
 * destroyed.
 */
#include "platform/render/Texture.h"

#include "platform/render/GpuRelease.h"

namespace dt {

Texture::Texture(const Texture& other)
    : width(other.width),
      height(other.height),
      pixels(other.pixels),
      filterLinear(other.filterLinear),
      repeat(other.repeat),
      version(other.version) {}

Texture& Texture::operator=(const Texture& other) {
    if (this == &other) return *this;
    width = other.width;
    height = other.height;
    pixels = other.pixels;
    filterLinear = other.filterLinear;
    repeat = other.repeat;
    // Counts on from its own version: gpuId stays, and taking over an equal number from other
    // would hide the new pixels from the backend.
    version++;
    return *this;
}

Texture::~Texture() {
    if (gpuId) GpuRelease::Texture(gpuId, this);
}

}  // namespace dt
